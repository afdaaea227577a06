// Arcs as the file side adds them (duoAddArc), drawn by cairo on an image
// and read back pixel by pixel against the circle itself: past cairo's
// coordinate range the arc is cut to the page, and what shows of it must
// be what the whole circle would show. The file side alone: no display, no
// kit.

#include "duoArc.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int pageWidth = 200, pageHeight = 100;

// cairo's 24.8 fixed point holds nothing past 2^23 device units.
const double cairoReach = 8388608.0;

struct ArcCase {
    const char* name;
    double xc, yc, radius, angle1, angle2;
    bool fill;
};

// Painted by cairo, and what the circle holds: a pixel's centre within the
// radius for a fill, within half the line width of the circle for a
// stroke. Pixels within 1.5 of that edge may be either (antialiasing, the
// cut's 0.05 tolerance); every other pixel must be as the circle has it.
// Returns the number of pixels that are not, and the first of them.
struct Comparison {
    int wrong = 0;
    std::string firstWrong;
};

const double lineWidth = 4;

Comparison drawAndCompare(const ArcCase& c, cairo_fill_rule_t rule) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_fill_rule(cr, rule);
    cairo_set_line_width(cr, lineWidth);
    cairo_new_sub_path(cr);
    duoAddArc(cr, c.xc, c.yc, c.radius, c.angle1, c.angle2, pageWidth, pageHeight, c.fill);
    cairo_path_t* path = cairo_copy_path(cr);
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        for (int k = 1; k < path->data[i].header.length; ++k) {
            EXPECT_LT(std::fabs(path->data[i + k].point.x), cairoReach) << c.name;
            EXPECT_LT(std::fabs(path->data[i + k].point.y), cairoReach) << c.name;
        }
    cairo_path_destroy(path);
    if (c.fill)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << c.name;
    cairo_surface_flush(surface);

    Comparison result;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x) {
            const long double dx = x + 0.5L - c.xc, dy = y + 0.5L - c.yc;
            const double fromCircle = static_cast<double>(std::sqrt(dx * dx + dy * dy) - c.radius);
            const double fromEdge =
                c.fill ? std::fabs(fromCircle) : std::fabs(std::fabs(fromCircle) - lineWidth / 2);
            const bool inside = c.fill ? fromCircle <= 0 : std::fabs(fromCircle) <= lineWidth / 2;
            const bool painted = data[y * stride + x] > 127;
            if (fromEdge > 1.5 && painted != inside) {
                if (result.wrong++ == 0)
                    result.firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return result;
}

TEST(Arc, WhatShowsOnThePageIsWhatTheWholeCircleShows) {
    const double turn = 2 * M_PI;
    const ArcCase cases[] = {
        // Within cairo's range, drawn by cairo_arc itself.
        {"an ordinary circle", 100, 50, 30, 0, turn, true},
        {"an ordinary ring", 100, 50, 30, 0, turn, false},
        // Its centre far off the page, its edge across the page at x = 50.
        {"a huge circle's edge, filled", 50 - 1e9, 50, 1e9, 0, turn, true},
        {"a huge circle's edge, stroked", 50 - 1e9, 50, 1e9, 0, turn, false},
        {"a radius of 1e30 through the page", 120 - 1e30, 40, 1e30, 0, turn, true},
        // Only the part of the arc that passes the page: its right half.
        {"a huge half circle", 60 - 1e9, 50, 1e9, -M_PI / 2, M_PI / 2, true},
        {"a huge circle around the page", 100, 50, 1e12, 0, turn, true},
        {"a huge circle off the page", 1e12, 50, 1e9, 0, turn, true},
        {"a huge ring off the page", 1e12, 50, 1e9, 0, turn, false},
        // Angles too large to change by a turn are still a whole turn.
        {"an angle of 1e18", 100, 50, 30, 0, 1e18, true},
    };
    for (const ArcCase& c : cases) {
        for (const cairo_fill_rule_t rule : {CAIRO_FILL_RULE_WINDING, CAIRO_FILL_RULE_EVEN_ODD}) {
            SCOPED_TRACE(std::string(c.name) +
                         (rule == CAIRO_FILL_RULE_WINDING ? ", non-zero" : ", even-odd"));
            const Comparison r = drawAndCompare(c, rule);
            EXPECT_EQ(r.wrong, 0) << "first at " << r.firstWrong;
        }
    }
}

TEST(Arc, AZeroRadiusIsThePointOfItsCentreAndANonFiniteOneNothing) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    duoAddArc(cr, 40, 30, 0, 0, 2 * M_PI, pageWidth, pageHeight, true);
    double x = 0, y = 0;
    ASSERT_TRUE(cairo_has_current_point(cr));
    cairo_get_current_point(cr, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x1 - x0, 0) << "it covers no area";
    cairo_new_path(cr);

    for (const double radius : {NAN, INFINITY}) {
        duoAddArc(cr, 40, 30, radius, 0, 2 * M_PI, pageWidth, pageHeight, true);
        EXPECT_FALSE(cairo_has_current_point(cr)) << radius;
    }
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

// The screen's polygon of a whole circle or ellipse: every chord's middle
// within the flattening tolerance of the true curve, in device pixels,
// under transforms that stretch it far; past what the file draws whole, no
// polygon, so that the flattener cuts it as the file does.
TEST(Arc, AWholeEllipsesPolygonStaysWithinATenthOfAPixelAtAnySize) {
    struct Case {
        const char* name;
        double scale, rotate, rx, ry;
    };
    const Case cases[] = {
        {"small circle", 1, 0, 2, 2},
        {"circle of radius 3000", 1, 0, 3000, 3000},
        {"circle under scale(300)", 300, 0, 10, 10},
        {"ellipse, turned", 1, 0.7, 3000, 1000},
        {"ellipse under scale(300), turned", 300, 1.1, 10, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cairo_matrix_t m;
        cairo_matrix_init_rotate(&m, c.rotate);
        cairo_matrix_scale(&m, c.scale, c.scale);
        std::vector<float> xy;
        ASSERT_TRUE(duoEllipsePolygon(m, 5, 7, c.rx, c.ry, xy));
        const size_t n = xy.size() / 2;
        const double rx = std::fabs(c.rx), ry = std::fabs(c.ry);
        double worst = 0;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            // The chord's middle against the curve at the middle parameter,
            // both in device pixels.
            const double t = 2 * M_PI * (i + 0.5) / n;
            double cx = 5 + rx * std::cos(t), cy = 7 + ry * std::sin(t);
            double mx = 0.5 * (double(xy[2 * i]) + xy[2 * j]);
            double my = 0.5 * (double(xy[2 * i + 1]) + xy[2 * j + 1]);
            cairo_matrix_transform_point(&m, &cx, &cy);
            cairo_matrix_transform_point(&m, &mx, &my);
            worst = std::max(worst, std::hypot(cx - mx, cy - my));
        }
        EXPECT_LE(worst, 0.1);
        // No more points than the tolerance asks for, give or take.
        const double reach = std::max(rx, ry) * c.scale;
        EXPECT_LE(n, std::max<size_t>(8, size_t(1.1 * M_PI / std::acos(1 - 0.095 / reach)) + 1));
    }
    std::vector<float> xy;
    cairo_matrix_t far;
    cairo_matrix_init_translate(&far, 3e6, 0);
    EXPECT_FALSE(duoEllipsePolygon(far, 0, 0, 10, 10, xy)) << "past cairo's reach";
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    EXPECT_FALSE(duoEllipsePolygon(identity, 0, 0, 1e30, 1e-30, xy)) << "squeezed to a line";
    EXPECT_FALSE(duoEllipsePolygon(identity, 0, 0, 0, 0, xy)) << "no size";
    EXPECT_TRUE(xy.empty());
}
