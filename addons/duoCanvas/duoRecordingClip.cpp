#include "duoRecording.h"

#include "duoPlotCapture.h"

#include <cmath>
#include <cstdio>

// The recording's clips. cairo keeps one clip, which only narrows until it
// is reset, so the recording keeps each clip in force as a step of its own,
// in the surface's units: a pop or a group's end that takes clips away
// resets cairo's clip and applies the steps left. A clip of one shape is
// that shape's path, curves and all; one of several shapes, or inverted, is
// their union worked out as polygons (duoClipArea.h), since cairo's
// non-zero rule over their paths together would take as holes the places
// where shapes wound against each other overlap, and an even-odd clip of
// the page and shapes that overlap would take back what they share.

namespace {

void destroyPath(cairo_path_t* path) {
    cairo_path_destroy(path);
}

// The page, and a margin past it, in the surface's units: what an
// inverted clip takes the shapes out of, and what a rectangle past cairo's
// reach is cut to.
const double pageMargin = 1.0;

} // namespace

std::shared_ptr<cairo_path_t> duoRecording::takeDevicePath(bool flat) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    cairo_path_t* path = flat ? cairo_copy_path_flat(cr) : cairo_copy_path(cr);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    return std::shared_ptr<cairo_path_t>(path, destroyPath);
}

void duoRecording::applyClip(const ClipStep& step) {
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_path_t* shape = setShapeAside();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    // A path cairo could not copy would fail the context if appended; an
    // empty one clips everything away.
    if (step.path && step.path->status == CAIRO_STATUS_SUCCESS)
        cairo_append_path(cr, step.path.get());
    cairo_set_fill_rule(cr, step.rule);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, rule);
    cairo_set_matrix(cr, &m);
    takeUpShape(shape);
}

void duoRecording::reapplyClip() {
    if (cr == nullptr)
        return;
    cairo_reset_clip(cr);
    for (const ClipStep& step : clipSteps)
        applyClip(step);
}

void duoRecording::endClipChange() {
    ++clipChanges;
    // A plot draws nothing through cairo, so its geometry is cut to the
    // clip itself, the whole clip in force (an inverse clip's step already
    // the page less its shapes).
    if (plot != nullptr) {
        duoClipPolygons region;
        const bool clipped = clipRegion(region);
        plot->setClip(clipped ? &region : nullptr);
    }
}

void duoRecording::clipPolygon(const duoClipPoint* xy, int count) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (cr == nullptr || bCollectingClip || count < 3)
        return;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(xy[i].x) || !std::isfinite(xy[i].y))
            return;
    const std::vector<duoClipPoint> cut = duoClipCutToBox(
        xy, count, -pageMargin, -pageMargin, deviceW + pageMargin, deviceH + pageMargin);
    cairo_path_t* shape = setShapeAside();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    for (size_t i = 0; i < cut.size(); ++i)
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, cut[i].x, cut[i].y);
    if (!cut.empty())
        cairo_close_path(cr);
    cairo_set_matrix(cr, &m);
    const ClipStep step{takeDevicePath(false), CAIRO_FILL_RULE_WINDING};
    takeUpShape(shape);
    clipSteps.push_back(step);
    applyClip(step);
    endClipChange();
}

void duoRecording::clipRect(float x, float y, float w, float h) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (cr == nullptr ||
        !(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h)))
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    duoClipPoint corners[4] = {
        {x, y}, {double(x) + w, y}, {double(x) + w, double(y) + h}, {x, double(y) + h}};
    for (duoClipPoint& p : corners)
        cairo_matrix_transform_point(&m, &p.x, &p.y);
    clipPolygon(corners, 4);
}

void duoRecording::beginClip(bool invert) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (bCollectingClip)
        return;
    bCollectingClip = true;
    bInvertClip = invert;
    clipShapes.clear();
}

void duoRecording::collectClipShape() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (!bCollectingClip || cr == nullptr) {
        if (cr != nullptr)
            cairo_new_path(cr);
        return;
    }
    std::shared_ptr<cairo_path_t> path = takeDevicePath(false);
    if (path && path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0)
        clipShapes.push_back(std::move(path));
}

void duoRecording::endClip() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (!bCollectingClip)
        return;
    bCollectingClip = false;
    if (cr == nullptr) {
        clipShapes.clear();
        return;
    }
    // Nothing taken out of the clip leaves it as it is.
    if (bInvertClip && clipShapes.empty())
        return;
    ClipStep step{nullptr, CAIRO_FILL_RULE_WINDING};
    if (!bInvertClip && clipShapes.size() == 1) {
        step.path = clipShapes.front();
    } else {
        cairo_path_t* shape = setShapeAside();
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_identity_matrix(cr);
        std::vector<duoClipPolygons> areas;
        for (const auto& path : clipShapes) {
            cairo_append_path(cr, path.get());
            std::shared_ptr<cairo_path_t> flat = takeDevicePath(true);
            areas.push_back(duoClipAreaOf(flat.get(), CAIRO_FILL_RULE_WINDING));
        }
        const duoClipPolygons area = duoClipUnion(areas);
        cairo_identity_matrix(cr);
        if (bInvertClip) {
            // Wound against the union's outer outlines (Clipper's are of
            // positive area), so the path means the same by either rule:
            // cairo's SVG puts the clip's rule where readers do not look.
            const double x0 = -pageMargin, y0 = -pageMargin, x1 = deviceW + pageMargin,
                         y1 = deviceH + pageMargin;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x0, y1);
            cairo_line_to(cr, x1, y1);
            cairo_line_to(cr, x1, y0);
            cairo_close_path(cr);
            step.rule = CAIRO_FILL_RULE_EVEN_ODD;
        }
        for (const auto& polygon : area) {
            for (size_t i = 0; i < polygon.size(); ++i)
                (i == 0 ? cairo_move_to : cairo_line_to)(cr, polygon[i].x, polygon[i].y);
            cairo_close_path(cr);
        }
        step.path = takeDevicePath(false);
        cairo_set_matrix(cr, &m);
        takeUpShape(shape);
    }
    clipShapes.clear();
    clipSteps.push_back(step);
    applyClip(step);
    endClipChange();
}

void duoRecording::noClip() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    bCollectingClip = false;
    clipShapes.clear();
    for (size_t& saved : savedClips)
        saved = 0;
    if (clipSteps.empty())
        return;
    clipSteps.clear();
    if (cr != nullptr)
        cairo_reset_clip(cr);
    endClipChange();
}

void duoRecording::pushClip() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    savedClips.push_back(clipSteps.size());
}

void duoRecording::popClip() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (savedClips.empty())
        return;
    const size_t kept = savedClips.back();
    savedClips.pop_back();
    if (kept >= clipSteps.size())
        return;
    clipSteps.resize(kept);
    reapplyClip();
    endClipChange();
}

bool duoRecording::clipRegion(duoClipPolygons& region) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (clipSteps.empty() || cr == nullptr)
        return false;
    cairo_path_t* shape = setShapeAside();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    duoClipPolygons area;
    for (size_t i = 0; i < clipSteps.size(); ++i) {
        cairo_identity_matrix(cr);
        if (clipSteps[i].path && clipSteps[i].path->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr, clipSteps[i].path.get());
        std::shared_ptr<cairo_path_t> flat = takeDevicePath(true);
        const duoClipPolygons step = duoClipAreaOf(flat.get(), clipSteps[i].rule);
        area = i == 0 ? step : duoClipIntersection(area, step);
    }
    cairo_set_matrix(cr, &m);
    takeUpShape(shape);
    region = area;
    return true;
}
