// The sky frame: the one place that knows the order of the layers. The
// drawers live below (render/ for the sky's own layers and the bodies,
// catalog/ for the catalogues, textui/ for the comet list); each is told
// only whether to draw.
#include "app/app.h"
#include "app/infobox.h"
#include "catalog/catalog.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

// Layers that are too dense or pointless in deep close-ups stop here.
constexpr int32_t DETAIL_ZOOM_LIMIT = 6;

}  // namespace

void drawSkyFrame(AppState& s) {
    const DisplayFlags& f = s.flags;
    const ViewState& v = s.view;
    const int32_t kind = v.viewKind;
    const int32_t level = v.zoomLevel;
    const bool detail = level < DETAIL_ZOOM_LIMIT;

    s.labelBoxes.clear();
    // The info box is drawn over the finished frame: no label goes under it.
    if (s.infoBoxShown) s.labelBoxes.push_back(infoBoxArea(s));
    computeSkyColour(s);
    // Without clearing, the previous picture stays under the new one (trails).
    if (s.clearEachFrame) clearSkyPage(s);
    drawSkyBackground(s);
    if (f.showMilkyWay && detail && milkyWayInDaylight(s)) drawMilkyWay(s);
    drawAltitudeGuide(s);
    if (f.showGrid && detail) drawGrid(s);
    if (f.showBoundaries && detail) drawBoundaries(s);
    if (f.showFigures && f.showStars && detail) drawFigures(s);
    if (f.showObjects) {
        drawObjects(s);
        drawDeepSky(s);
    }
    if (f.showStars) drawStars(s);
    if (s.objectInputShown) drawTypedObjectMarker(s);
    if (f.nameMode > NameMode::None && detail) drawConstellationNames(s);
    if (f.showRadiants) computeRadiants(s);
    if (f.showBodies) drawMinorBodies(s);
    drawBodies(s);
    if (f.showSatellites) drawSatellites(s);
    if (s.labelsShown) drawNameLabels(s);
    const bool horizon = kind >= ViewKind::Strip && kind <= ViewKind::CloseUp && level >= 1 && level < 100 && f.showHorizon;
    // Nothing of the sky below the horizon of a horizon-up close-up.
    if (horizon && kind == ViewKind::CloseUp) drawCloseUpGround(s);
    if (horizon) drawHorizonLayer(s);
    if (kind == ViewKind::WholeSky) {
        finishWholeSkyDisc(s);
        if (f.showComets) {
            beginInterface(s.raster);
            drawCometList(s);
            endInterface(s.raster);
        }
    }
    if (kind == ViewKind::Strip) drawGround(s);
    if (s.fovInstrument > 0) drawFovFrame(s);
}
