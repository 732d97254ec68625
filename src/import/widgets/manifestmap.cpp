/*
 * Draws one manifest's stops and the planner's path on a plain background, fitted either to the
 * widget or to an image file. Free functions do the geometry: number and parseCoordinate read host
 * text, decodePolyline turns the encoded path into points, pathNearStops tests whether a path lies
 * near the stops, projectMap fits both into pixels and scaleBarKm picks a round bar length.
 * ManifestMap holds the manifest id, stops and path; setManifest replaces them and schedules a
 * repaint. render, shared by paintEvent and saveImage, draws heading, path, dashed legs, numbered
 * markers with order labels and the scale bar, pairing projected points with m_stops by counting
 * only stops that have a place.
 */
#include "import/widgets/manifestmap.h"

#include "frame/core/errors.h"
#include "frame/core/workstation.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cmath>
#include <QCoreApplication>

namespace {
// Same context as the QT_TRANSLATE_NOOP heading below, so Tr::tr(heading) finds its translation.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ManifestDetails)
};
} // namespace

namespace nuvra::importing {

namespace {

// Mean radius of the Earth: a degree of latitude is 111.19 km.
constexpr double kmPerDegree = 6371.0 * M_PI / 180.0;
// A lone stop (or stops on one spot) is shown at about street scale.
constexpr double leastSpanDegrees = 0.01;

std::optional<double> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // A ',' decimal is turned into '.', e.g. " -23,55 " gives -23.55; null, unparsable, infinite
    // and NaN values give none.
    QString text = value.toString().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString integerText(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Whole values under 1e15 in magnitude print without decimals, e.g. 881103.0 gives "881103";
    // anything else prints as its text.
    if (ok && v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    return value.toString();
}

QString kmText(double km)
{
    // Six significant digits, then '.' swapped for the workstation's decimal separator: 0.5
    // becomes "0,5 km" where that separator is ','.
    return QString::number(km, 'g', 6).replace(u'.', frame::displayConventions().decimalSeparator) + QStringLiteral(" km");
}

} // namespace

std::optional<GeoPoint> parseCoordinate(const QVariant &latitude, const QVariant &longitude)
{
    const auto lat = number(latitude), lon = number(longitude);
    // Only both coordinates at zero are refused; a single zero, on the equator or the meridian, is
    // kept.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180 || (*lat == 0 && *lon == 0))
        return std::nullopt;
    return GeoPoint{*lat, *lon};
}

QList<GeoPoint> decodePolyline(const QString &text)
{
    QList<GeoPoint> out;
    qint64 lat = 0, lon = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Each point is two deltas, latitude then longitude, each sent as 5-bit chunks offset by 63,
    // lowest first, with 0x20 set on every chunk but the last; 'A' reads c=2, a delta of +1, that
    // is 0.00001 degree.
    while (i < n) {
        qint64 delta[2];
        for (qint64 &d : delta) {
            qint64 value = 0;
            int shift = 0;
            for (;;) {
                // Shift may reach 30, so a value has at most seven chunks; a cut-off value or a
                // longer one makes the whole text invalid.
                if (i >= n || shift > 30)
                    return {};
                const int c = text[i++].unicode() - 63;
                if (c < 0 || c > 63)
                    return {};
                value |= qint64(c & 0x1f) << shift;
                shift += 5;
                if (c < 0x20)
                    break;
            }
            // The low bit carries the sign: 2 gives +1, 1 gives -1, 3 gives -2.
            d = (value & 1) ? ~(value >> 1) : (value >> 1);
        }
        lat += delta[0];
        lon += delta[1];
        const GeoPoint p{lat / 1e5, lon / 1e5};
        if (std::abs(p.latitude) > 90 || std::abs(p.longitude) > 180)
            return {};
        out << p;
    }
    // A single point is no path, so it also gives an empty list.
    return out.size() >= 2 ? out : QList<GeoPoint>{};
}

bool pathNearStops(const QList<GeoPoint> &path, const QList<GeoPoint> &stops)
{
    // No stops means nothing to compare against, so any path passes.
    if (stops.isEmpty())
        return true;
    double latMin = 90, latMax = -90, lonMin = 180, lonMax = -180;
    for (const GeoPoint &s : stops) {
        latMin = qMin(latMin, s.latitude);
        latMax = qMax(latMax, s.latitude);
        lonMin = qMin(lonMin, s.longitude);
        lonMax = qMax(lonMax, s.longitude);
    }
    // The stops' box is padded on each side by its larger span, at least 0.5 degree: stops
    // spanning 0.2 by 0.1 degrees accept path points within a 1.2 by 1.1 box.
    const double pad = qMax(qMax(latMax - latMin, lonMax - lonMin), 0.5);
    for (const GeoPoint &p : path) {
        if (p.latitude < latMin - pad || p.latitude > latMax + pad || p.longitude < lonMin - pad ||
            p.longitude > lonMax + pad)
            return false;
    }
    return true;
}

MapProjection projectMap(const QList<GeoPoint> &stops, const QList<GeoPoint> &path, const QSizeF &area,
                         double margin)
{
    MapProjection out;
    if (stops.isEmpty() && path.isEmpty())
        return out;
    double latMin = 90, latMax = -90, lonMin = 180, lonMax = -180;
    // Bounds cover stops and path together so neither is drawn outside the area.
    for (const QList<GeoPoint> *points : {&stops, &path}) {
        for (const GeoPoint &p : *points) {
            latMin = qMin(latMin, p.latitude);
            latMax = qMax(latMax, p.latitude);
            lonMin = qMin(lonMin, p.longitude);
            lonMax = qMax(lonMax, p.longitude);
        }
    }
    const double latMid = (latMin + latMax) / 2, lonMid = (lonMin + lonMax) / 2;
    // A degree of longitude shrinks with the cosine of latitude; spans are floored at 0.01 degree,
    // about 1.1 km, so one stop still gets a finite scale.
    const double shrink = std::cos(latMid * M_PI / 180.0);
    const double spanX = qMax((lonMax - lonMin) * shrink, leastSpanDegrees);
    const double spanY = qMax(latMax - latMin, leastSpanDegrees);
    const double width = qMax(area.width() - 2 * margin, 1.0), height = qMax(area.height() - 2 * margin, 1.0);
    // The tighter fit wins: area 480x420 with margin 48 leaves 384x324, and spans of 0.1 and 0.05
    // give min(3840, 6480) = 3840 pixels per degree.
    const double scale = qMin(width / spanX, height / spanY); // pixels per degree of latitude
    // The box's middle maps to the area's centre; y is negated so north is up.
    const QPointF centre(area.width() / 2, area.height() / 2);
    const auto place = [&](const GeoPoint &p) {
        return centre + QPointF((p.longitude - lonMid) * shrink * scale, -(p.latitude - latMid) * scale);
    };
    for (const GeoPoint &p : stops)
        out.stops << place(p);
    for (const GeoPoint &p : path)
        out.path << place(p);
    // With x already shrunk, one scale serves both axes: 3840 / 111.19 is about 34.5 pixels per
    // km; empty input keeps 0.
    out.pixelsPerKm = scale / kmPerDegree;
    return out;
}

double scaleBarKm(double maxKm)
{
    // Zero, negative, NaN and infinite inputs give 0, meaning no bar.
    if (!(maxKm > 0) || !std::isfinite(maxKm))
        return 0;
    // e.g. 3.7 km: power 1, 5 is too long, 2 fits; 0.07 km: power 0.01, 0.05 fits. The 1e-9 slack
    // lets an exact 5 times a power survive rounding in log10 and pow.
    const double power = std::pow(10.0, std::floor(std::log10(maxKm)));
    for (double m : {5.0, 2.0, 1.0}) {
        if (m * power <= maxKm * (1 + 1e-9))
            return m * power;
    }
    // Reached only if rounding pushed 1 times the power just past maxKm.
    return power;
}

ManifestMap::ManifestMap(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapaRomaneio"));
    setMinimumSize(240, 200);
}

void ManifestMap::setManifest(const QVariant &manifest, const QList<MapStop> &stops, const QList<GeoPoint> &path)
{
    m_manifest = manifest;
    m_stops = stops;
    m_path = path;
    update();
}

void ManifestMap::clear()
{
    // A null manifest makes hasManifest false, so the empty text asks for a manifest to be picked.
    setManifest(QVariant(), {}, {});
}

QStringList ManifestMap::withoutCoordinates() const
{
    QStringList out;
    for (const MapStop &s : m_stops) {
        if (s.place)
            continue;
        // Without a loading sequence only the order is shown.
        out << (s.sequence.isNull() ? integerText(s.order)
                                    : Tr::tr("%1 (ordem %2)").arg(integerText(s.order), integerText(s.sequence)));
    }
    return out;
}

QString ManifestMap::emptyText() const
{
    if (!hasManifest())
        return Tr::tr("Selecione um romaneio para ver o mapa.");
    return Tr::tr("Nenhum pedido do romaneio tem coordenadas.");
}

MapProjection ManifestMap::projection(const QSizeF &size) const
{
    QList<GeoPoint> located;
    for (const MapStop &s : m_stops)
        if (s.place)
            located << *s.place;
    // Located stops keep m_stops order; render depends on that to pair markers with stops.
    return projectMap(located, m_path, size, margin);
}

void ManifestMap::render(QPainter &painter, const QSize &size, bool forFile) const
{
    // save and restore hand the painter back to the caller unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    painter.fillRect(all, QColor(0xf4, 0xf2, 0xec));
    painter.setPen(QColor(0xc8, 0xc3, 0xb6));
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));

    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    const MapProjection map = projection(QSizeF(size));
    // With nothing to project the message is drawn, the heading still follows when a manifest is
    // set, and the method then returns.
    if (map.stops.isEmpty() && map.path.isEmpty()) {
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(all, Qt::AlignCenter | Qt::TextWordWrap, emptyText());
    }
    if (hasManifest()) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        // An exported image is a file: its heading stays in Portuguese whatever the session's language.
        static const char *const heading = QT_TRANSLATE_NOOP("ManifestDetails", "Romaneio %1");
        painter.drawText(QPointF(12, 22),
                         (forFile ? QString::fromUtf8(heading) : Tr::tr(heading)).arg(integerText(m_manifest)));
        painter.setFont(font);
    }
    if (map.stops.isEmpty() && map.path.isEmpty()) {
        painter.restore();
        return;
    }

    if (!map.path.isEmpty()) {
        QPen pen{QColor::fromRgba(pathColor), 3};
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // The path is drawn first so the legs and markers lie over it.
        painter.drawPolyline(map.path.data(), int(map.path.size()));
    }
    // Straight dashed legs join consecutive located stops in loading order; one stop has no leg.
    if (map.stops.size() > 1) {
        QPen pen{QColor(0x4a, 0x4a, 0x4a), 1.5, Qt::DashLine};
        painter.setPen(pen);
        painter.drawPolyline(map.stops.data(), int(map.stops.size()));
    }

    QFont small = font;
    small.setPointSize(8);
    small.setBold(true);
    int shown = 0;
    for (const MapStop &s : m_stops) {
        if (!s.place)
            continue;
        // shown advances only for stops with a place, matching the stops projection kept.
        const QPointF at = map.stops[shown++];
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(markerColor));
        painter.drawEllipse(at, markerRadius, markerRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(small);
        painter.setPen(Qt::white);
        const QRectF disc(at - QPointF(markerRadius, markerRadius), QSizeF(2 * markerRadius, 2 * markerRadius));
        // "?" marks a stop with no loading sequence.
        painter.drawText(disc, Qt::AlignCenter, s.sequence.isNull() ? QStringLiteral("?") : integerText(s.sequence));
        // The order beside its stop, on the left when the right edge would cut it.
        painter.setFont(font);
        const QString label = integerText(s.order);
        // Metrics come from the painter's device, so the label box fits the resolution of the
        // screen, image or SVG being drawn.
        const QFontMetricsF metrics(font, painter.device());
        const QSizeF box(metrics.horizontalAdvance(label) + 4, metrics.height());
        QPointF corner = at + QPointF(markerRadius + 2, -box.height() / 2);
        // The label flips to the left when it would end within 4 pixels of the right edge.
        if (corner.x() + box.width() > size.width() - 4)
            corner = at - QPointF(markerRadius + 2 + box.width(), box.height() / 2);
        const QRectF labelBox(corner, box);
        painter.fillRect(labelBox, QColor(0xf4, 0xf2, 0xec, 200));
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.drawText(labelBox, Qt::AlignCenter, label);
    }

    // Scale bar: a round length, at most a third of the drawing's width.
    const double km = scaleBarKm((size.width() - 2 * margin) / 3 / map.pixelsPerKm);
    if (km > 0) {
        const double length = km * map.pixelsPerKm;
        const QPointF from(16, size.height() - 16), to = from + QPointF(length, 0);
        QPen pen{QColor(0x20, 0x20, 0x20), 2};
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(from, to);
        painter.drawLine(from, from - QPointF(0, 6));
        painter.drawLine(to, to - QPointF(0, 6));
        painter.drawText(from + QPointF(0, -9), kmText(km));
    }
    painter.restore();
}

void ManifestMap::saveImage(const QString &file) const
{
    const QSize at = size();
    // The suffix is compared case-insensitively; any other extension throws before the file is
    // opened, so nothing is created.
    const bool svg = QFileInfo(file).suffix().compare(u"svg", Qt::CaseInsensitive) == 0;
    const bool png = QFileInfo(file).suffix().compare(u"png", Qt::CaseInsensitive) == 0;
    if (!svg && !png)
        throw frame::Failure(Tr::tr("Extensão de arquivo não suportada!"));
    QFile out(file);
    // Truncate overwrites an existing file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw frame::Failure(Tr::tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file, out.errorString()));
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&out);
        // Size and view box equal the widget's size, so drawing coordinates map one to one.
        generator.setSize(at);
        generator.setViewBox(QRect(QPoint(0, 0), at));
        // The SVG title is fixed Portuguese text, like the heading of a file.
        generator.setTitle(QStringLiteral("Romaneio %1").arg(integerText(m_manifest)));
        QPainter painter(&generator);
        render(painter, at, true);
    } else {
        QImage image(at, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so painting ends before the image is saved.
            QPainter painter(&image);
            render(painter, at, true);
        }
        if (!image.save(&out, "PNG"))
            throw frame::Failure(
                Tr::tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file, out.errorString()));
    }
    // Closing flushes what is still buffered; a failure there is reported like any other write
    // error.
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw frame::Failure(Tr::tr("Não foi possível gravar o arquivo \"%1\": %2").arg(file, out.errorString()));
}

void ManifestMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // On screen the heading is translated, since forFile stays false.
    render(painter, size());
}

} // namespace nuvra::importing
