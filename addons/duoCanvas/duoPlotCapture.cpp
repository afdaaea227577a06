/*
 * Turns cairo fills and strokes into pen lines in millimetres. take reads the context's state,
 * flattens the path, splits it into subpaths, picks a pen and hands the lines to the plotter;
 * single-stroke text joins the same way through takeLines. The pens outlive any one plotter: clear
 * and takeFrame start a new plotter, and inPlotter records which pens the current one has been
 * told of. finish closes the capture, after which drawing calls are ignored.
 */
#include "duoPlotCapture.h"

#include "duoUtf8.h"
#include "kitMath.h"
#include "kitStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// There are 25.4 mm to the inch, so a point is about 0.353 mm.
const double millimetresPerPoint = 25.4 / kit::pointsPerInch;

// cairo tells user data apart by the key's address, not its contents, so attach and of must use
// this same object.
const cairo_user_data_key_t captureKey = {};

void destroyCapture(void* capture) {
    delete static_cast<duoPlotCapture*>(capture);
}

// cairo's operators as a sketch's blend modes would name them.
const char* operatorName(cairo_operator_t op) {
    switch (op) {
    case CAIRO_OPERATOR_CLEAR:
        return "clear";
    case CAIRO_OPERATOR_SOURCE:
        return "source";
    case CAIRO_OPERATOR_ADD:
        return "add";
    case CAIRO_OPERATOR_MULTIPLY:
        return "multiply";
    case CAIRO_OPERATOR_SCREEN:
        return "screen";
    case CAIRO_OPERATOR_DIFFERENCE:
        return "difference";
    case CAIRO_OPERATOR_XOR:
        return "xor";
    default:
        return "a compositing operator";
    }
}

// The path's subpaths, in millimetres, and whether each was closed.
// A dashed stroke as the segments it draws, so the pen lifts over the gaps:
// cairo's pattern, in user units, scaled by unitMm to the lines'
// millimetres and walked as the window walks it (kit::DashWalker). A dash
// of no length, which round or square caps make a dot, is a step too short
// to see along the outline, which the plotter caps alike.
void cutIntoDashes(cairo_t* cr, double unitMm, std::vector<duoPlotLine>& lines,
                   std::vector<bool>& closed) {
    const int count = cairo_get_dash_count(cr);
    // This must come before cairo_get_dash, which fills the fixed array below without knowing its
    // size. Returning here leaves the lines solid.
    if (count <= 0 || count > kit::maxDashPattern)
        return;
    double lengths[kit::maxDashPattern], offset = 0;
    cairo_get_dash(cr, lengths, &offset);
    float pattern[kit::maxDashPattern];
    for (int i = 0; i < count; ++i)
        pattern[i] = float(lengths[i] * unitMm);
    kit::StrokeStyle style;
    style.dash = pattern;
    style.dashCount = count;
    style.dashOffset = float(offset * unitMm);
    if (!kit::dashPatternUsable(pattern, count, style.dashOffset))
        return;
    const double dotStep = 1e-4;
    kit::DashWalker walker;
    std::vector<duoPlotLine> dashed;
    std::vector<bool> dashedClosed;
    std::vector<float> xy;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The walk wants every step to have a direction.
        xy.clear();
        for (const duoPlotPoint& p : lines[i]) {
            const float x = float(p.x), y = float(p.y);
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            if (!xy.empty() && x == xy[xy.size() - 2] && y == xy.back())
                continue;
            xy.push_back(x);
            xy.push_back(y);
        }
        // A closed line that ends by repeating its start would have a closing step of no length:
        // (0,0) (10,0) (10,10) (0,0) is walked as its first three points.
        while (closed[i] && xy.size() >= 4 && xy[0] == xy[xy.size() - 2] && xy[1] == xy.back())
            xy.resize(xy.size() - 2);
        walker.walk(xy.data(), int(xy.size() / 2), closed[i], style);
        // The walker kept this outline whole, so the original points go on, still closed, rather
        // than its float copies.
        if (walker.bWholeClosed) {
            dashed.push_back(lines[i]);
            dashedClosed.push_back(true);
            continue;
        }
        int from = 0;
        // Each entry of ends is one past its dash's last point. With ends 2 and 5, the first dash
        // takes points 0 and 1, the second points 2 to 4.
        for (size_t d = 0; d < walker.ends.size(); ++d) {
            const int to = walker.ends[d];
            duoPlotLine dash;
            for (int k = from; k < to; ++k)
                dash.push_back({walker.points[2 * size_t(k)], walker.points[2 * size_t(k) + 1]});
            // A dot needs a second point, because take skips strokes of fewer than two; it lies
            // 0.0001 mm along the outline.
            if (dash.size() == 1)
                dash.push_back({dash[0].x + dotStep * walker.directions[2 * d],
                                dash[0].y + dotStep * walker.directions[2 * d + 1]});
            from = to;
            dashed.push_back(std::move(dash));
            dashedClosed.push_back(false);
        }
    }
    lines.swap(dashed);
    closed.swap(dashedClosed);
}

void subpathsOf(const cairo_path_t* path, std::vector<duoPlotLine>& lines,
                std::vector<bool>& closed) {
    // header.length counts the header as well as the points after it, so adding it reaches the
    // next header, and d[1] is the element's first point.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            lines.emplace_back();
            closed.push_back(false);
            lines.back().push_back(
                {d[1].point.x * millimetresPerPoint, d[1].point.y * millimetresPerPoint});
            break;
        case CAIRO_PATH_LINE_TO:
            if (lines.empty()) {
                lines.emplace_back();
                closed.push_back(false);
            }
            lines.back().push_back(
                {d[1].point.x * millimetresPerPoint, d[1].point.y * millimetresPerPoint});
            break;
        // In a copied path cairo follows a close with a move-to, which can leave a one-point line
        // at the end; take passes over it when stroking.
        case CAIRO_PATH_CLOSE_PATH:
            if (!closed.empty())
                closed.back() = true;
            break;
        case CAIRO_PATH_CURVE_TO:
            // A flat copy holds none.
            break;
        }
    }
}

} // namespace

// The plotter is built from widthMm and heightMm, so both must stay declared before it in the
// class: members are initialised in that order.
duoPlotCapture::duoPlotCapture(const duoPlot& options, double paperWidthPt, double paperHeightPt)
    : plotOptions(options), widthMm(paperWidthPt * millimetresPerPoint),
      heightMm(paperHeightPt * millimetresPerPoint),
      plotter(std::make_unique<duoPlotter>(options, widthMm, heightMm)) {}

duoPlotCapture::~duoPlotCapture() = default;

duoPlotCapture* duoPlotCapture::of(cairo_surface_t* surface) {
    if (surface == nullptr)
        return nullptr;
    return static_cast<duoPlotCapture*>(cairo_surface_get_user_data(surface, &captureKey));
}

void duoPlotCapture::attach(cairo_surface_t* surface, std::unique_ptr<duoPlotCapture> capture) {
    // A surface in error takes no data: the capture goes with it.
    if (cairo_surface_set_user_data(surface, &captureKey, capture.get(), destroyCapture) ==
        CAIRO_STATUS_SUCCESS)
        capture.release();
}

void duoPlotCapture::setFile(const std::string& printableName, const char* formatName) {
    // Later messages name this file, so it should be set before anything is drawn that might be
    // refused.
    fileName = printableName;
    format = formatName;
}

void duoPlotCapture::definePen(int number, const std::string& name, double penWidthMm) {
    Pen& pen = pens[number];
    // The name is a label in the file: UTF-8, and no control character,
    // which XML cannot hold.
    pen.name = duoIsValidUtf8(name) ? name : duoRepairUtf8(name);
    for (char& c : pen.name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    pen.widthMm = penWidthMm;
    pen.named = true;
    // Drawn with already: the plotter hears of the change, in the colour
    // it has.
    inPlotter.erase(number);
}

int duoPlotCapture::penFor(const double* rgba) {
    const auto byte = [](double unit) {
        return unsigned(std::lround(std::min(1.0, std::max(0.0, unit)) * 255));
    };
    int number = selected;
    // With no pen selected, the colour decides. If pens 3 and 7 exist, a new colour becomes pen 8,
    // and later drawings in that colour find it through penOfColour.
    if (number == 0) {
        // Colours are compared at 8 bits a channel and without alpha: 1, 0.5, 0 becomes 0xff8000,
        // so shades that round alike share a pen.
        const unsigned rgb = byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
        const auto known = penOfColour.find(rgb);
        if (known != penOfColour.end()) {
            number = known->second;
        } else {
            // The next number past every pen there is, named or not.
            number = pens.empty() ? 1 : pens.rbegin()->first + 1;
            penOfColour[rgb] = number;
            // Room for the # sign, six hex digits and the closing null.
            char name[8];
            std::snprintf(name, sizeof name, "#%06x", rgb);
            pens[number].name = name;
        }
    }
    // insert succeeds only at a pen's first use in this plotter, so the plotter shows the pen in
    // the colour first drawn with it. A selected number nobody defined gets an entry here with the
    // default width and the name "pen".
    if (inPlotter.insert(number).second) {
        const Pen& pen = pens[number];
        const float colour[4] = {float(rgba[0]), float(rgba[1]), float(rgba[2]), 1.0f};
        plotter->definePen(number, pen.name.empty() ? "pen" : pen.name, pen.widthMm, colour);
    }
    return number;
}

void duoPlotCapture::refuse(const std::string& what) {
    // The whole text is the key, so two different blend modes are each reported once.
    if (!refused.insert(what).second)
        return;
    std::fprintf(stderr, "duoCanvas: a plotter cannot draw %s; the plot of %s leaves it out\n",
                 what.c_str(), fileName.c_str());
}

void duoPlotCapture::sayCutOnce() {
    if (bCutSaid || !plotter->cutToPaper())
        return;
    bCutSaid = true;
    std::fprintf(stderr,
                 "duoCanvas: the plot of %s is cut to the paper (%g x %g mm): drawing reaches "
                 "past its edge\n",
                 fileName.c_str(), widthMm, heightMm);
}

void duoPlotCapture::take(cairo_t* cr, bool fill) {
    if (bFinished || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return;
    const cairo_operator_t op = cairo_get_operator(cr);
    if (op != CAIRO_OPERATOR_OVER) {
        refuse(std::string("the blend mode ") + operatorName(op));
        return;
    }
    double rgba[4];
    // Only a solid source has a colour to give; the error status is how gradients and images are
    // recognised.
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &rgba[0], &rgba[1], &rgba[2], &rgba[3]) !=
        CAIRO_STATUS_SUCCESS) {
        refuse("a gradient or an image");
        return;
    }
    // Nothing the window would show: no ink, no lines.
    if (!(rgba[3] > 0))
        return;
    // Anything less than opaque lets what is under it show.
    const bool opaque = rgba[3] >= 1.0;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double stretch = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const double strokeMm = cairo_get_line_width(cr) * stretch * millimetresPerPoint;
    // The path as cairo holds it, in the surface's points, flattened to the
    // plot's tolerance there.
    cairo_identity_matrix(cr);
    // The copy comes back in user space, hence the identity matrix above. Tolerance and matrix are
    // both put back before the first return below, so the caller's context is unchanged.
    const double tolerance = cairo_get_tolerance(cr);
    // The option is in millimetres and cairo wants points here: 0.01 mm is about 0.028 points.
    cairo_set_tolerance(cr, std::max(plotOptions.tolerance() / millimetresPerPoint, 1e-6));
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_set_tolerance(cr, tolerance);
    cairo_set_matrix(cr, &m);
    if (path->status != CAIRO_STATUS_SUCCESS || path->num_data == 0) {
        cairo_path_destroy(path);
        return;
    }
    std::vector<duoPlotLine> lines;
    std::vector<bool> closed;
    subpathsOf(path, lines, closed);
    cairo_path_destroy(path);
    // Asked for only once there is a path, so an empty drawing uses up no pen number.
    const int pen = penFor(rgba);
    if (fill) {
        plotter->fill(pen, lines, opaque);
    } else {
        const int cap = int(cairo_get_line_cap(cr)), join = int(cairo_get_line_join(cr));
        const double miter = cairo_get_miter_limit(cr);
        // The lines are already in millimetres but the dash pattern is in user units, so it needs
        // the same mean scale as the stroke width.
        cutIntoDashes(cr, stretch * millimetresPerPoint, lines, closed);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() >= 2)
                plotter->stroke(pen, lines[i], closed[i], strokeMm, cap, join, miter, opaque);
    }
    sayCutOnce();
}

void duoPlotCapture::takeLines(cairo_t* cr, const std::vector<duoPlotLine>& userLines) {
    if (bFinished || cairo_status(cr) != CAIRO_STATUS_SUCCESS || userLines.empty())
        return;
    double rgba[4];
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &rgba[0], &rgba[1], &rgba[2], &rgba[3]) !=
        CAIRO_STATUS_SUCCESS) {
        refuse("a gradient or an image");
        return;
    }
    // Copied because the points are changed in place, first to the surface's points and then to
    // millimetres.
    std::vector<duoPlotLine> lines = userLines;
    for (duoPlotLine& line : lines)
        for (duoPlotPoint& p : line) {
            cairo_user_to_device(cr, &p.x, &p.y);
            p.x *= millimetresPerPoint;
            p.y *= millimetresPerPoint;
        }
    plotter->lines(penFor(rgba), lines);
    sayCutOnce();
}

bool duoPlotCapture::singleStrokeText(cairo_t* cr, const std::string& text, double size) {
    const std::string& name = plotOptions.singleStrokeFont();
    if (name.empty() || bFinished)
        return false;
    // The font object is kept even when loading fails, so the message appears once and later texts
    // go straight to the outline.
    if (strokeFont == nullptr) {
        strokeFont = std::make_unique<duoSingleStrokeFont>(name);
        if (!strokeFont->loaded())
            std::fprintf(stderr,
                         "duoCanvas: there is no single-stroke font \"%s\" among the Hershey "
                         "fonts (futural, rowmans, scripts ...); the plot of %s draws text as its "
                         "outline\n",
                         name.c_str(), fileName.c_str());
    }
    if (!strokeFont->loaded())
        return false;
    // No size, no text, as the outline would have none.
    if (std::isfinite(size) && size > 0)
        takeLines(cr, strokeFont->lines(text, size));
    // True also for a size that draws nothing; false would make the caller draw the outline.
    return true;
}

void duoPlotCapture::clear() {
    if (bFinished)
        return;
    // The pens keep their numbers and names, but the new plotter knows none of them, so inPlotter
    // is emptied for penFor to define them again. The clip is handed over again for the same
    // reason.
    plotter = std::make_unique<duoPlotter>(plotOptions, widthMm, heightMm);
    inPlotter.clear();
    if (bClipped)
        plotter->setClip(&clip, false);
}

void duoPlotCapture::setClip(const duoClipPolygons* region) {
    clip.clear();
    // Kept apart from clip, since a region without contours and no region at all both leave clip
    // empty.
    bClipped = region != nullptr;
    if (region != nullptr)
        for (const std::vector<duoClipPoint>& contour : *region) {
            duoPlotLine line;
            line.reserve(contour.size());
            for (const duoClipPoint& p : contour)
                line.push_back({p.x * millimetresPerPoint, p.y * millimetresPerPoint});
            clip.push_back(std::move(line));
        }
    if (!bFinished)
        plotter->setClip(bClipped ? &clip : nullptr, false);
}

const std::vector<duoPlotPenLines>& duoPlotCapture::finish() {
    // Only the first call runs the plotter; later ones return the same stored lines, by a
    // reference that is good while the capture lives.
    if (!bFinished) {
        bFinished = true;
        plotted = plotter->finish(plotFigures);
    }
    return plotted;
}

std::vector<duoPlotPenLines> duoPlotCapture::takeFrame(duoSaveResult& figures) {
    // Reset first, so a finished capture gives empty figures along with no lines.
    figures = duoSaveResult();
    if (bFinished)
        return {};
    duoPlotFigures frame;
    // The figures go into a local, leaving plotFigures to finish, and bFinished stays false so
    // that drawing can go on.
    std::vector<duoPlotPenLines> lines = plotter->finish(frame);
    figuresInto(frame, figures);
    clear();
    return lines;
}

void duoPlotCapture::figuresInto(const duoPlotFigures& figures, duoSaveResult& result) const {
    const auto copy = [](const duoPlotPenFigures& from, duoPenFigures& to) {
        to.pen = from.pen;
        to.downMm = from.downMm;
        to.upBeforeMm = from.upBeforeMm;
        to.upAfterMm = from.upAfterMm;
        to.lifts = from.lifts;
        to.segments = from.segments;
    };
    result.bPlotted = true;
    // A result used before would otherwise keep its old pens in front of these.
    result.pens.clear();
    for (const duoPlotPenFigures& pen : figures.pens) {
        result.pens.emplace_back();
        copy(pen, result.pens.back());
        // Names are looked up now, so a pen renamed after drawing appears under its latest name.
        const auto named = pens.find(pen.pen);
        if (named != pens.end())
            result.pens.back().name = named->second.name;
    }
    copy(figures.total, result.total);
}
