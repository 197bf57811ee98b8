// The sky frame: the one place that knows the order of the layers. The
// drawers live below (render/ for the sky's own layers and the bodies,
// catalog/ for the catalogues, textui/ for the comet list); each is told
// only whether to draw.
#include "app/app.h"
#include "app/infobox.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/layout.h"
#include "render/render.h"
#include "textui/textui.h"

bool milkyWayDrawn(const AppState& s) {
    return s.flags.showMilkyWay && s.view.zoomLevel < DETAIL_ZOOM_LIMIT && milkyWayInDaylight(s);
}

void drawSkyFrame(const AppState& s, Raster& r, DrawMemory& m) {
    const DisplayFlags& f = s.flags;
    const ViewState& v = s.view;
    const int32_t kind = v.viewKind;
    const int32_t level = v.zoomLevel;
    const bool detail = level < DETAIL_ZOOM_LIMIT;

    m.labelBoxes.clear();
    // The info box is drawn over the finished frame: no label goes under it.
    if (s.infoBoxShown) m.labelBoxes.push_back(infoBoxArea(s));
    // Without clearing, the previous picture stays under the new one (trails).
    if (s.clearEachFrame) clearSkyPage(s, r);
    drawSkyBackground(s, r);
    if (milkyWayDrawn(s)) drawMilkyWay(s, r);
    drawAltitudeGuide(s, r);
    if (f.showGrid && detail) drawGrid(s, r);
    if (f.showBoundaries && detail) drawBoundaries(s, r);
    if (f.showFigures && f.showStars && detail) drawFigures(s, r);
    if (f.showObjects) {
        drawObjects(s, r, m);
        drawDeepSky(s, r, m);
    }
    if (f.showStars) drawStars(s, r);
    if (s.objectInputShown) drawTypedObjectMarker(s, r);
    if (f.nameMode > NameMode::None && detail) drawConstellationNames(s, r, m);
    if (f.showRadiants) drawRadiants(s, r, m);
    if (f.showBodies) drawMinorBodies(s, r, m);
    drawBodies(s, r, m);
    if (f.showSatellites) drawSatellites(s, r, m);
    if (s.labelsShown) drawNameLabels(s, r, m);
    const bool horizon = kind >= ViewKind::Strip && kind <= ViewKind::CloseUp && level >= 1 && level < 100 && f.showHorizon;
    // Nothing of the sky below the horizon of a horizon-up close-up.
    if (horizon && kind == ViewKind::CloseUp) drawCloseUpGround(s, r);
    if (horizon) drawHorizonLayer(s, r);
    if (kind == ViewKind::WholeSky) {
        finishWholeSkyDisc(s, r, m);
        if (f.showComets) {
            beginInterface(r);
            drawCometList(s, r);
            endInterface(r);
        }
    }
    if (kind == ViewKind::Strip) drawGround(s, r, m);
    if (s.fovInstrument > 0) drawFovFrame(s, r, m);
}
