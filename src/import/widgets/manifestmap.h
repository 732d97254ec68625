#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <optional>

class QPainter;

namespace nuvra::importing {

struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// Coordinates as the host stores them (text, '.' or ',' as decimal
// character). None when either is not a number or out of range, or both are
// zero: a place never located is kept as 0/0.
std::optional<GeoPoint> parseCoordinate(const QVariant &latitude, const QVariant &longitude);

// A path in the encoded-polyline form (five decimals), as PathFind draws it;
// empty when the text is not one.
QList<GeoPoint> decodePolyline(const QString &text);

// A drawn path far from the stops is another route's or garbage: it would
// shrink the stops to a dot, so it is left out.
bool pathNearStops(const QList<GeoPoint> &path, const QList<GeoPoint> &stops);

struct MapProjection {
    QList<QPointF> stops; // in the order given
    QList<QPointF> path;
    double pixelsPerKm = 0;
};

// Equirectangular, x scaled by the cosine of the middle latitude, north up,
// everything fitted and centred within area less margin on each side.
MapProjection projectMap(const QList<GeoPoint> &stops, const QList<GeoPoint> &path, const QSizeF &area,
                         double margin);

// The round length (1, 2 or 5 times a power of ten) in km not above maxKm.
double scaleBarKm(double maxKm);

// One order of a manifest on the map.
struct MapStop {
    QVariant order;    // SEQUENCIAL_PEDIDO
    QVariant sequence; // ORDEM_CARREGAMENTO
    std::optional<GeoPoint> place;
};

// The map of one manifest: its stops in loading order joined by straight
// legs, the planner's drawn path under them when there is one, a scale bar.
// No tiles: a plain background.
class ManifestMap : public QWidget {
    Q_OBJECT
public:
    explicit ManifestMap(QWidget *parent = nullptr);

    static constexpr QRgb markerColor = 0xffc2185b;
    static constexpr QRgb pathColor = 0xff1e88e5;
    static constexpr int markerRadius = 11;
    static constexpr double margin = 48;

    // Stops in loading order.
    void setManifest(const QVariant &manifest, const QList<MapStop> &stops, const QList<GeoPoint> &path);
    void clear();
    bool hasManifest() const { return !m_manifest.isNull(); }
    QVariant manifest() const { return m_manifest; }
    const QList<MapStop> &stops() const { return m_stops; }
    const QList<GeoPoint> &path() const { return m_path; }
    // "881103 (ordem 2)" for each stop without usable coordinates.
    QStringList withoutCoordinates() const;
    QString emptyText() const;

    // The stops with coordinates, as placed on a picture of that size.
    MapProjection projection(const QSizeF &size) const;
    void render(QPainter &painter, const QSize &size, bool forFile = false) const;
    // PNG or SVG by the file's extension, at the size shown.
    void saveImage(const QString &file) const;

    QSize sizeHint() const override { return {480, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariant m_manifest;
    QList<MapStop> m_stops;
    QList<GeoPoint> m_path;
};

} // namespace nuvra::importing
