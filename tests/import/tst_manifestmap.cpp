// The map of a manifest in the details window of a return: the stops where
// their orders are delivered, in loading order, the planner's drawn path,
// and its export as PNG and SVG.
#include "importfixture.h"
#include "scripted.h"

#include "frame/core/errors.h"
#include "frame/core/language.h"
#include "frame/core/rowset.h"
#include "frame/widgets/datagrid.h"
#include "frame/widgets/handler.h"
#include "import/widgets/manifestmap.h"
#include "import/widgets/tf_importacaopathfindrotas.h"
#include "import/widgets/tf_roteirizadosdetalhes.h"

#include <QImage>
#include <QScopeGuard>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>
#include <QXmlStreamReader>

#include <cmath>

using namespace nuvra;
using importing::GeoPoint;

namespace {

// Where the stops of the first manifest are delivered. 881103's client has
// other coordinates: its order goes to a delivery place. 881105's client was
// never located.
const char *const mapFixture = R"SQL(
insert into nuvra_fin.cliente (codigo_cliente, razao_social, latitude, longitude, situacao) values
  (881001, 'Mapa Um', '-23.0', '-46.0', 'A'), (881002, 'Mapa Dois', '-23,0', '-45,0', 'A'),
  (881003, 'Mapa Três', '-10.0', '-10.0', 'A'), (881004, 'Mapa Quatro', '-22.5', '-45.5', 'A'),
  (881005, 'Mapa Cinco', null, null, 'A');
insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, latitude, longitude) values
  (8810031, 881003, '-22.0', '-45.0');
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, sequencial_local_entrega,
                              situacao, fechado, data_emissao, valor)
select n, 1, n, c, l, 'L', 1, date '2026-12-01', 10
  from (values (881101, 881001, null), (881102, 881002, null), (881103, 881003, 8810031), (881104, 881004, null),
               (881105, 881005, null), (881106, 881001, null)) v(n, c, l);
)SQL";

// Through the stops of the first manifest; the second's lies some 1600 km away.
const QString nearPath = QStringLiteral("~dkkC~jwwG~oR_t`B_ry@_ry@_g{C_af@");
// Used as the second manifest's POLY line; followsTheManifest expects the map to drop it, leaving
// path() empty, and pngMarkers expects no path-coloured pixels in that manifest's export.
const QString farPath = QStringLiteral("f`seFp~nwGvA_@~@aBtCgDjEkF");

// One connected patch found by blobs(). The pixel count lets callers drop patches under 40 pixels,
// which are anti-aliased edges rather than markers.
struct Blob {
    QPointF centre;
    int pixels = 0;
};

// Compares only red, green and blue, each within tolerance, and ignores alpha. blobs() passes 8
// and pixelsOf() a looser 40.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The connected patches of a colour, each by its centre.
QList<Blob> blobs(const QImage &image, QRgb colour)
{
    // Scans the image in row-major order and starts a new blob at each matching pixel not yet
    // claimed, so every matching pixel belongs to exactly one blob.
    const int w = image.width(), h = image.height();
    // One flag per pixel at index y * w + x, set when a pixel is queued rather than when it is
    // visited, so no pixel is pushed twice.
    std::vector<char> seen(size_t(w) * h, 0);
    QList<Blob> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !near(image.pixel(x, y), colour, 8))
                continue;
            Blob b;
            double sx = 0, sy = 0;
            // Depth-first flood fill with an explicit stack (takeLast), joining the four edge
            // neighbours only, so patches that touch at a corner alone count as two blobs.
            QList<QPoint> todo{{x, y}};
            seen[size_t(y) * w + x] = 1;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                sx += p.x();
                sy += p.y();
                ++b.pixels;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || seen[size_t(q.y()) * w + q.x()] ||
                        !near(image.pixel(q), colour, 8))
                        continue;
                    seen[size_t(q.y()) * w + q.x()] = 1;
                    todo << q;
                }
            }
            // The mean of the integer pixel positions plus half a pixel gives the pixel's middle
            // in continuous coordinates: a lone pixel at (10,4) is centred at (10.5,4.5), and
            // pixels 10 and 11 of one row give x = 11.0. This puts centres in the same space as
            // projection() positions.
            b.centre = QPointF(sx / b.pixels + 0.5, sy / b.pixels + 0.5);
            out << b;
        }
    }
    return out;
}

// Counts every pixel of the image within 40 of the colour on each channel, without regard to
// whether those pixels are connected.
int pixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), colour, 40);
    return n;
}

QStringList orders(const importing::ManifestMap &map)
{
    QStringList out;
    for (const importing::MapStop &s : map.stops())
        out << QString::number(s.order.toLongLong());
    return out;
}

} // namespace

class TestManifestMap : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ImportDatabase> m_db;
    // The return created once in initTestCase. open() uses it unless given another id.
    double m_retorno = 0;
    // The two manifests the import created: [0] holds the five ABC1234 stops, and [1] holds
    // DEF5678's single order 881106.
    QList<double> m_romaneios;
    // Filled by the error sink. cleanup() fails any test that leaves entries here.
    QStringList m_errors;

    // Builds the one-row, one-column list the details window reads its return from through
    // dsrRetorno. The row is made current so the window has a return to load.
    static std::unique_ptr<frame::DataGrid> consoleList(double retorno)
    {
        auto grid = std::make_unique<frame::DataGrid>();
        frame::RowSet rows(QStringList{u"ID_RETORNO_ROTEIRIZADOR"_qs});
        rows.appendRow({retorno});
        grid->setColumns({{u"ID_RETORNO_ROTEIRIZADOR"_qs, u"Código"_qs, true, QString(), -1}});
        grid->setRows(rows);
        grid->setCurrentRow(0);
        return grid;
    }

    // The window keeps raw pointers to list, params and messages. Declaring them before window
    // means they are destroyed after it.
    struct Window {
        std::unique_ptr<frame::DataGrid> list;
        frame::RowSet params{QStringList{u"CODIGO_EMPRESA"_qs, u"LAYOUT_EXPORTACAO_DADOS"_qs}};
        test::ScriptedMessages messages;
        std::unique_ptr<importing::TF_RoteirizadosDetalhes> window;
    };
    // Tests pass m_retorno + 1000, an id the import did not create, to get a window with no
    // manifests at all.
    std::unique_ptr<Window> open(std::optional<double> retorno = {})
    {
        auto w = std::make_unique<Window>();
        w->list = consoleList(retorno.value_or(m_retorno));
        // CODIGO_EMPRESA 1 and LAYOUT_EXPORTACAO_DADOS 3.0, in the column order given to params.
        w->params.appendRow({1, 3.0});
        w->window = std::make_unique<importing::TF_RoteirizadosDetalhes>();
        w->window->dsrRetorno = w->list.get();
        w->window->parametros = &w->params;
        w->window->setMessages(&w->messages);
        w->window->show();
        // Waits until the window is exposed so the map has its real size before it is grabbed or
        // exported. qFatal aborts the whole run rather than failing one test.
        if (!QTest::qWaitForWindowExposed(w->window.get()))
            qFatal("the details window did not show");
        return w;
    }

    // Returns the first row whose SEQUENCIAL_ROMANEIO equals the manifest, or -1 when no row does.
    int rowOf(const frame::DataGrid &grid, double romaneio)
    {
        for (int r = 0; r < grid.rows().rowCount(); ++r)
            if (grid.rows().value(r, u"SEQUENCIAL_ROMANEIO"_qs).toDouble() == romaneio)
                return r;
        return -1;
    }

    // Queues the path as the answer to the next save dialog and then clicks export. The path is
    // returned whether or not anything was written, so exportRefusals can check that the file is
    // absent.
    QString exportTo(Window &w, const QString &name)
    {
        const QString file = QDir(m_db->dir.path()).filePath(name);
        w.messages.fileAnswers << file;
        w.window->btnExportarImagem->click();
        return file;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Errors reported through the frame are collected in m_errors rather than shown, for
        // cleanup() to check after each test.
        frame::setErrorSink([this](QObject *, const std::exception &e) { m_errors << frame::errorText(e); });
        m_db = std::make_unique<test::ImportDatabase>(QStringLiteral("mapa"));
        m_db->sql(QString::fromUtf8(mapFixture));
        // Loading order 881102, 881101, 881105, 881104, 881103.
        const QString path = m_db->file(
            u"RETORNO.txt"_qs,
            test::crlf({test::pathfindHeader(u"ABC1234"_qs, 5, u"180"_qs, u"0"_qs),
                        u"POLY   ABC1234  "_qs + nearPath,
                        test::pathfindStop(u"ABC1234"_qs, u"2"_qs, u"881001"_qs, u"881101"_qs, u"-23.0"_qs, u"-46.0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"1"_qs, u"881002"_qs, u"881102"_qs, u"-23.0"_qs, u"-45.0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"5"_qs, u"881003"_qs, u"881103"_qs, u"-22.0"_qs, u"-45.0"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"4"_qs, u"881004"_qs, u"881104"_qs, u"-22.5"_qs, u"-45.5"_qs),
                        test::pathfindStop(u"ABC1234"_qs, u"3"_qs, u"881005"_qs, u"881105"_qs, u""_qs, u""_qs),
                        test::pathfindHeader(u"DEF5678"_qs, 1, u"10"_qs, u"0"_qs),
                        u"POLY   DEF5678  "_qs + farPath,
                        test::pathfindStop(u"DEF5678"_qs, u"1"_qs, u"881001"_qs, u"881106"_qs, u"-23.0"_qs, u"-46.0"_qs)}));
        test::ScriptedMessages messages;
        importing::TF_ImportacaoPathFindRotas importer;
        importer.setMessages(&messages);
        importer.idTipoDespesaPedagio = 0;
        // Imports the file for company 1 and returns the new return's id. The id is 0 or less on
        // failure, when the scripted messages explain why.
        m_retorno = importer.processaRetorno(path, 1);
        QVERIFY2(m_retorno > 0, qPrintable(messages.shown.join(u'\n')));
        m_romaneios = importer.ultimaImportacao().romaneios;
        // One manifest per vehicle header: ABC1234 with five stops and DEF5678 with one.
        QCOMPARE(m_romaneios.size(), 2);
        // The import wrote the stop lines' coordinates; the client never located stays so.
        m_db->sql(u"update nuvra_fin.cliente set latitude = null, longitude = null where codigo_cliente = 881005"_qs);
    }
    // The sink captures this, so it is reset before the database and the test object go away.
    void cleanupTestCase()
    {
        frame::resetErrorSink();
        m_db.reset();
    }
    void cleanup()
    {
        // Taking the list empties it, so one test's errors cannot fail the next one.
        const QStringList errors = std::exchange(m_errors, {});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u"\n")));
    }

    // Shows that blanks are trimmed and a decimal comma is read like a point. A zero latitude with
    // a nonzero longitude is usable, while 0/0, null, empty, lettered or beyond-90 values give no
    // point.
    void coordinates_data()
    {
        QTest::addColumn<QVariant>("latitude");
        QTest::addColumn<QVariant>("longitude");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("full stop") << QVariant(u" -23.55 "_qs) << QVariant(u"-46.63"_qs) << true << -23.55 << -46.63;
        QTest::newRow("comma") << QVariant(u"-8,05"_qs) << QVariant(u"-34,9"_qs) << true << -8.05 << -34.9;
        QTest::newRow("equator") << QVariant(u"0"_qs) << QVariant(u"-50"_qs) << true << 0.0 << -50.0;
        QTest::newRow("never located: 0/0") << QVariant(u"0"_qs) << QVariant(u"0.000"_qs) << false << 0.0 << 0.0;
        QTest::newRow("null") << QVariant() << QVariant(u"-46"_qs) << false << 0.0 << 0.0;
        QTest::newRow("empty") << QVariant(u""_qs) << QVariant(u""_qs) << false << 0.0 << 0.0;
        QTest::newRow("text") << QVariant(u"S23"_qs) << QVariant(u"W46"_qs) << false << 0.0 << 0.0;
        QTest::newRow("out of range") << QVariant(u"-95"_qs) << QVariant(u"-46"_qs) << false << 0.0 << 0.0;
    }
    void coordinates()
    {
        QFETCH(QVariant, latitude);
        QFETCH(QVariant, longitude);
        QFETCH(bool, usable);
        // Returns an empty optional when the pair cannot be used. Latitude and longitude are only
        // fetched for usable rows.
        const auto p = importing::parseCoordinate(latitude, longitude);
        QCOMPARE(p.has_value(), usable);
        if (usable) {
            QFETCH(double, lat);
            QFETCH(double, lon);
            QCOMPARE(p->latitude, lat);
            QCOMPARE(p->longitude, lon);
        }
    }

    void polyline()
    {
        // The encoding's own published example.
        const QList<GeoPoint> p = importing::decodePolyline(u"_p~iF~ps|U_ulLnnqC_mqNvxq`@"_qs);
        // The published example has three points, each compared within 1e-9 degrees.
        QCOMPARE(p.size(), 3);
        const QList<QPair<double, double>> expected{{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(std::abs(p[i].latitude - expected[i].first) < 1e-9);
            QVERIFY(std::abs(p[i].longitude - expected[i].second) < 1e-9);
        }
        // What other tests and older returns stored there is not a path.
        for (const QString &text : {u"POLYprimeiro"_qs, u"caminho"_qs, u""_qs, u"??"_qs, u"_p~iF ~ps|U"_qs})
            QVERIFY2(importing::decodePolyline(text).isEmpty(), qPrintable(text));
    }

    // Row one: a margin of 50 leaves 300x200 pixels. Two degrees of longitude fill the 300-pixel
    // width at 150 pixels a degree, or 150 / 111.1949 pixels a km, and the points sit on the
    // vertical middle, 150. Row two: two degrees of latitude in 200 pixels give 100 pixels a
    // degree, with -10 (north) at the top (y 50) and x centred at 200.
    void projection_data()
    {
        // Each point holds latitude in x and longitude in y, and is turned into a GeoPoint in that
        // order.
        QTest::addColumn<QList<QPointF>>("stops"); // (latitude, longitude)
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::addColumn<double>("pixelsPerKm");
        // 300 pixels for 2 degrees: 150 a degree, 111.19 km.
        QTest::newRow("equator, east to west fills the width")
            << QList<QPointF>{{0, -50}, {0, -48}} << QSizeF(400, 300) << 50.0
            << QList<QPointF>{{50, 150}, {350, 150}} << 150 / 111.1949;
        QTest::newRow("north up, the height binds")
            << QList<QPointF>{{-10, -40}, {-12, -40}} << QSizeF(400, 300) << 50.0
            << QList<QPointF>{{200, 50}, {200, 250}} << 100 / 111.1949;
        // Near 60 degrees a degree of longitude is about half one of latitude:
        // cos(59.5°) = 0.5075, 200 pixels a degree.
        QTest::newRow("59.5 degrees south: longitude shrunk")
            << QList<QPointF>{{-60, 10}, {-60, 11}, {-59, 11}} << QSizeF(200, 200) << 0.0
            << QList<QPointF>{{49.25, 200}, {150.75, 200}, {150.75, 0}} << 200 / 111.1949;
        // A single stop has no span to scale by. It lands in the area's centre, and the row's 0.0
        // skips the scale check.
        QTest::newRow("a lone stop in the middle")
            << QList<QPointF>{{-23, -46}} << QSizeF(300, 200) << 20.0 << QList<QPointF>{{150, 100}} << 0.0;
    }
    void projection()
    {
        QFETCH(QList<QPointF>, stops);
        QFETCH(QSizeF, area);
        QFETCH(double, margin);
        QFETCH(QList<QPointF>, expected);
        QFETCH(double, pixelsPerKm);
        QList<GeoPoint> points;
        for (const QPointF &s : stops)
            points << GeoPoint{s.x(), s.y()};
        // The projection is given no path points, so only the stops are placed.
        const importing::MapProjection map = importing::projectMap(points, {}, area, margin);
        QCOMPARE(map.stops.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QPointF d = map.stops[i] - expected[i];
            // Each projected stop must be within 0.6 pixel of the expected position on both axes.
            QVERIFY2(std::abs(d.x()) < 0.6 && std::abs(d.y()) < 0.6,
                     qPrintable(QStringLiteral("stop %1 at %2,%3").arg(i).arg(map.stops[i].x()).arg(map.stops[i].y())));
        }
        if (pixelsPerKm > 0)
            QVERIFY(std::abs(map.pixelsPerKm - pixelsPerKm) < 1e-3);
    }

    // The bar length is the largest 1, 2 or 5 times a power of ten not above maxKm: 7.3 gives 5,
    // 19.99 gives 10, 260 gives 200 and 0.34 gives 0.2. A maxKm of 0 gives 0.
    void scaleBar_data()
    {
        QTest::addColumn<double>("maxKm");
        QTest::addColumn<double>("km");
        QTest::newRow("7.3") << 7.3 << 5.0;
        QTest::newRow("exactly 1") << 1.0 << 1.0;
        QTest::newRow("19.99") << 19.99 << 10.0;
        QTest::newRow("260") << 260.0 << 200.0;
        QTest::newRow("0.34") << 0.34 << 0.2;
        QTest::newRow("nothing") << 0.0 << 0.0;
    }
    void scaleBar()
    {
        QFETCH(double, maxKm);
        QFETCH(double, km);
        QVERIFY(std::abs(importing::scaleBarKm(maxKm) - km) < 1e-9);
    }

    // Opened, the first manifest is under the cursor and on the map; with no
    // manifest, the map says so and offers no export.
    void emptyUntilSelected()
    {
        // On opening, the first grid row is current, and the map shows that row's manifest.
        const auto shown = open();
        QCOMPARE(shown->window->mapaRomaneio->manifest().toDouble(),
                 shown->window->cxGridDetalhes->rows().value(0, u"SEQUENCIAL_ROMANEIO"_qs).toDouble());

        // A return with no manifests leaves the grid empty with no current row.
        const auto w = open(m_retorno + 1000);
        const importing::ManifestMap &map = *w->window->mapaRomaneio;
        QCOMPARE(w->window->cxGridDetalhes->currentRow(), -1);
        QVERIFY(!map.hasManifest());
        QCOMPARE(map.emptyText(), u"Selecione um romaneio para ver o mapa."_qs);
        QVERIFY(!w->window->btnExportarImagem->isEnabled());
        QVERIFY(w->window->lblSemCoordenadas->isHidden());
    }

    // The map follows the manifest under the cursor, also from an order's row.
    void followsTheManifest()
    {
        const auto w = open();
        frame::DataGrid &grid = *w->window->cxGridDetalhes;
        const importing::ManifestMap &map = *w->window->mapaRomaneio;

        // Selecting the second manifest's row switches the map to it.
        grid.setCurrentRow(rowOf(grid, m_romaneios[1]));
        QCOMPARE(map.manifest().toDouble(), m_romaneios[1]);
        QCOMPARE(orders(map), QStringList{u"881106"_qs});
        QVERIFY(map.path().isEmpty()); // its drawn path is far from its stop
        QVERIFY(w->window->lblSemCoordenadas->isHidden());

        const int first = rowOf(grid, m_romaneios[0]);
        // Row 0 under the first manifest's row is that manifest's first order. Making it current
        // must still show its manifest.
        const QModelIndex order = grid.view()->model()->index(0, 0, grid.view()->model()->index(first, 0));
        QVERIFY(order.isValid());
        grid.view()->setCurrentIndex(order);
        QCOMPARE(map.manifest().toDouble(), m_romaneios[0]);
        // Sorted by the stop lines' loading order 2, 1, 5, 4, 3. The unlocated 881105 still has
        // its place, third.
        QCOMPARE(orders(map), (QStringList{u"881102"_qs, u"881101"_qs, u"881105"_qs, u"881104"_qs, u"881103"_qs}));
        // The near path decodes to four points, and all of them are kept.
        QCOMPARE(map.path().size(), 4);
        QVERIFY(w->window->btnExportarImagem->isEnabled());
        QVERIFY(!w->window->lblSemCoordenadas->isHidden());
        // Names each stop without coordinates with its loading position. Only 881105 has none,
        // because initTestCase cleared the coordinates the import wrote for it.
        QCOMPARE(w->window->lblSemCoordenadas->text(), u"Pedidos sem coordenadas: 881105 (ordem 3)"_qs);
        w->window->grab().save(test::shotsDir() + QStringLiteral("/roteirizados_detalhes_mapa.png"));
    }

    // The PNG by its markers: where they are, not what the pixels are.
    void pngMarkers()
    {
        const auto w = open();
        frame::DataGrid &grid = *w->window->cxGridDetalhes;
        grid.setCurrentRow(rowOf(grid, m_romaneios[0]));
        const QString file = exportTo(*w, u"mapa.png"_qs);
        // A save prompt is shown, then the completion notice; nothing else is shown.
        QCOMPARE(w->messages.shown,
                 (QStringList{u"save: Exportar imagem"_qs, u"information: Exportação da imagem concluída."_qs}));
        QImage image(file);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), w->window->mapaRomaneio->size());

        QList<Blob> markers = blobs(image, importing::ManifestMap::markerColor);
        markers.removeIf([](const Blob &b) { return b.pixels < 40; }); // anti-aliased crumbs
        // Four markers: the unlocated 881105 gets none.
        QCOMPARE(markers.size(), 4);
        // The located stops in loading order: 881102, 881101, 881104, 881103.
        const QList<QPointF> expected = w->window->mapaRomaneio->projection(QSizeF(image.size())).stops;
        QCOMPARE(expected.size(), 4);
        QList<QPointF> found;
        for (const QPointF &e : expected) {
            const auto at = std::find_if(markers.cbegin(), markers.cend(), [&](const Blob &b) {
                // A marker matches when its centre is within 3 pixels of the expected point on
                // each axis.
                return std::abs(b.centre.x() - e.x()) <= 3 && std::abs(b.centre.y() - e.y()) <= 3;
            });
            QVERIFY2(at != markers.cend(), qPrintable(QStringLiteral("no marker at %1,%2").arg(e.x()).arg(e.y())));
            // found follows the order of expected, so the indices below name the orders.
            found << at->centre;
        }
        // 881102 (-23,-45) east of 881101 (-23,-46) on one parallel, 881103
        // (-22,-45) due north of 881102, a degree of longitude cos(22.5°) of
        // one of latitude; 881104 (-22.5,-45.5) halfway between.
        const QPointF m881102 = found[0], m881101 = found[1], m881104 = found[2], m881103 = found[3];
        QVERIFY(std::abs(m881101.y() - m881102.y()) <= 2 && m881101.x() < m881102.x());
        QVERIFY(std::abs(m881103.x() - m881102.x()) <= 2 && m881103.y() < m881102.y());
        const double ratio = (m881102.x() - m881101.x()) / (m881102.y() - m881103.y());
        // cos(22.5°) = 0.924; the measured width over height must be within 0.03 of that. This
        // also shows 881103 sits at its delivery place (-22,-45) and not at its client's
        // (-10,-10).
        QVERIFY2(std::abs(ratio - std::cos(22.5 * M_PI / 180)) < 0.03, qPrintable(QString::number(ratio)));
        QVERIFY(std::abs(m881104.x() - (m881101.x() + m881103.x()) / 2) <= 2);
        QVERIFY(std::abs(m881104.y() - (m881101.y() + m881103.y()) / 2) <= 2);

        QVERIFY(pixelsOf(image, importing::ManifestMap::pathColor) > 30); // the drawn path

        // The other manifest: its far path is not drawn. The dialog opens where the last export went.
        grid.setCurrentRow(rowOf(grid, m_romaneios[1]));
        const QImage other(exportTo(*w, u"outro.png"_qs));
        // The second save dialog opens in the folder of the first export.
        QCOMPARE(w->messages.folders.value(1), m_db->dir.path());
        QCOMPARE(pixelsOf(other, importing::ManifestMap::pathColor), 0);
        QList<Blob> one = blobs(other, importing::ManifestMap::markerColor);
        one.removeIf([](const Blob &b) { return b.pixels < 40; });
        QCOMPARE(one.size(), 1);
        // A lone stop is drawn at the image centre, within 3 pixels, as in projection's lone-stop
        // row.
        QVERIFY(std::abs(one[0].centre.x() - other.width() / 2.0) <= 3);
        QVERIFY(std::abs(one[0].centre.y() - other.height() / 2.0) <= 3);
    }

    // SVG: well-formed, one marker per located stop, the orders' labels in loading order.
    void svgMarkers()
    {
        const auto w = open();
        frame::DataGrid &grid = *w->window->cxGridDetalhes;
        grid.setCurrentRow(rowOf(grid, m_romaneios[0]));
        QFile file(exportTo(*w, u"mapa.svg"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        int markers = 0;
        QStringList labels;
        // A stack with one entry per open element: the element's own fill, or its parent's when it
        // has none. At the root, value(-1) gives an empty string.
        QList<QString> fills; // as inherited by each open element
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                fills << (xml.attributes().hasAttribute(u"fill"_qs) ? xml.attributes().value(u"fill"_qs).toString()
                                                                    : fills.value(fills.size() - 1));
                // Counts circles and ellipses whose effective fill is the marker colour's #rrggbb
                // name, compared without regard to case.
                if ((xml.name() == u"ellipse" || xml.name() == u"circle") &&
                    fills.last().compare(QColor::fromRgba(importing::ManifestMap::markerColor).name(),
                                         Qt::CaseInsensitive) == 0)
                    ++markers;
                if (xml.name() == u"text") {
                    // readElementText consumes the text element's end, so no end event arrives for
                    // it. Its fill is popped here to keep the stack balanced.
                    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                    fills.removeLast();
                    // Only text starting "8811" counts, which picks out this data's order numbers
                    // from any other labels.
                    if (text.startsWith(u"8811"))
                        labels << text;
                }
            } else if (xml.isEndElement()) {
                fills.removeLast();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(markers, 4);
        // Labels follow loading order, and 881105 has none because it has no coordinates.
        QCOMPARE(labels, (QStringList{u"881102"_qs, u"881101"_qs, u"881104"_qs, u"881103"_qs}));
    }

    // Nothing is written when the user cancels, and a name of another kind is refused.
    void exportRefusals()
    {
        const auto w = open();
        frame::DataGrid &grid = *w->window->cxGridDetalhes;
        grid.setCurrentRow(0);
        // No answer is queued, so the dialog returns nothing. Only the save prompt appears, with
        // no completion notice.
        w->window->btnExportarImagem->click(); // no answer: cancelled
        QCOMPARE(w->messages.shown, QStringList{u"save: Exportar imagem"_qs});
        // The .bmp name is answered but refused, so no file is written.
        const QString bmp = exportTo(*w, u"mapa.bmp"_qs);
        QVERIFY(!QFile::exists(bmp));
        // The refusal reaches the error sink. Taking the list here keeps cleanup() from failing
        // the test.
        QCOMPARE(std::exchange(m_errors, {}), QStringList{u"Extensão de arquivo não suportada!"_qs});
    }

    // A Spanish session reads Spanish on the screen; the SVG written keeps its Portuguese title.
    void spanishScreenPortugueseFile()
    {
        frame::applyLanguage(2, QStringLiteral(NUVRA_BINARY_DIR));
        // Restores language 1 on every exit, including the early return of a failed QCOMPARE, so
        // later tests read Portuguese.
        const auto back = qScopeGuard([] { frame::applyLanguage(1, QStringLiteral(NUVRA_BINARY_DIR)); });
        const auto none = open(m_retorno + 1000);
        QCOMPARE(none->window->mapaRomaneio->emptyText(), u"Seleccione un manifiesto de carga para ver el mapa."_qs);
        const auto w = open();
        frame::DataGrid &grid = *w->window->cxGridDetalhes;
        grid.setCurrentRow(rowOf(grid, m_romaneios[0]));
        QCOMPARE(w->window->btnExportarImagem->text(), u"Exportar imagen"_qs);
        QFile file(exportTo(*w, u"mapa-es.svg"_qs));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // The SVG title carries the manifest id as a whole number, in Portuguese regardless of the
        // screen language.
        QVERIFY2(svg.contains(u"<title>Romaneio %1</title>"_qs.arg(qint64(m_romaneios[0]))), qPrintable(svg.left(400)));
        QVERIFY(!svg.contains(u"Manifiesto"_qs));
    }
};

// Builds the test executable that runs the slots of TestManifestMap.
QTEST_MAIN(TestManifestMap)
#include "tst_manifestmap.moc"
