/*
 * Plays two HTTP services on a test::FakeService: a registry consult that answers from the
 * taxpayer table of the settings, and a Visilog route service that plans routes for the orders in
 * the company's workbooks. readVisilogOrders turns the PED*.xls workbooks into orders and clients.
 * planRoutes then routes them, and visilogRoutes turns the routes into the JSON text that goes
 * inside the SOAP reply. Each service installs one fallback handler in its constructor. start must
 * run after the constructor, because it only sets the port and starts listening.
 */
#include "services.h"

#include "edocserver.h"
#include "fakeservice.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <freexl.h>
#include <stdexcept>

namespace nuvra::sim {

namespace {

const QByteArray visilogPath = "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";

test::FakeAnswer text(int status, const QByteArray &body)
{
    test::FakeAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

QVariant cell(const void *handle, unsigned row, unsigned short column)
{
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle, row, column, &v) != FREEXL_OK)
        return {};
    switch (v.type) {
    case FREEXL_CELL_INT: return v.value.int_value;
    case FREEXL_CELL_DOUBLE: return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(v.value.text_value);
    default: return {};
    }
}

// The text between <name> and </name> of a SOAP body, entities decoded.
QString element(const QString &xml, const QString &name)
{
    // The optional "\w+:" lets a namespace prefix such as <tns:dateI> match. The element must hold
    // no '<', so nested markup does not match and yields an empty string.
    const QRegularExpression re(QStringLiteral("<(?:\\w+:)?%1>([^<]*)</").arg(name));
    QString v = re.match(xml).captured(1);
    v.replace(u"&quot;"_qs, u"\""_qs).replace(u"&lt;"_qs, u"<"_qs).replace(u"&gt;"_qs, u">"_qs).replace(u"&apos;"_qs, u"'"_qs);
    // &amp; is decoded last so that "&amp;lt;" becomes the text "&lt;" and not "<".
    return v.replace(u"&amp;"_qs, u"&"_qs);
}

} // namespace

QList<Order> readVisilogOrders(const QString &folder, QHash<QString, Client> &clients)
{
    QList<Order> orders;
    QSet<qint64> seen;
    // Time|Reversed lists the oldest workbook first, so when an order number appears in several
    // workbooks, the row of the oldest one is kept.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("PED*.xls")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &fi : files) {
        const void *handle = nullptr;
        // A workbook that cannot be opened aborts the whole read, and the Visilog handler turns
        // that into a 500 reply.
        if (freexl_open(QFile::encodeName(fi.filePath()).constData(), &handle) != FREEXL_OK)
            throw std::runtime_error(QString(u"cannot read the workbook "_qs + fi.fileName()).toStdString());
        unsigned rows = 0;
        unsigned short columns = 0;
        // Columns 19 and 20 are read below, so sheets narrower than 21 columns are skipped
        // silently, but the workbook is still closed.
        if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
            freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK && columns >= 21) {
            for (unsigned r = 1; r < rows; ++r) { // row 0: the headers
                bool ok = false;
                // Rows whose first column does not parse as an integer (blank or text rows) are
                // skipped, like repeated numbers.
                const qint64 number = cell(handle, r, 0).toString().trimmed().toLongLong(&ok);
                if (!ok || seen.contains(number))
                    continue;
                seen.insert(number);
                // The client key is the order number as text, so each order gets its own client;
                // the third field is the value of column 5.
                Order o{number, QString::number(number), cell(handle, r, 5).toDouble()};
                Client c{o.client, {}, {}, {}};
                const double lon = cell(handle, r, 19).toDouble(), lat = cell(handle, r, 20).toDouble();
                // (0, 0) counts as "no coordinates" and leaves where unset rather than placing the
                // client at that point.
                if (lat != 0 || lon != 0)
                    c.where = Point{lat, lon};
                clients.insert(o.client, c);
                orders << o;
            }
        }
        freexl_close(handle);
    }
    return orders;
}

// Routes are numbered from 1 in list order, and stops from 1 within each route. For two routes of
// 3 and 2 stops, ROT_CODROTA is "1" and "2", and PED_ROTA_SEQ runs 1–3 and then 1–2. Each stop's
// PED_ROTA repeats its route's number as an integer.
QByteArray visilogRoutes(const QList<Route> &routes)
{
    QJsonArray out;
    int n = 0;
    for (const Route &r : routes) {
        ++n;
        QJsonArray stops;
        int seq = 0;
        for (const Stop &s : r.stops)
            stops << QJsonObject{{u"PED_DOC"_qs, double(s.order.number)}, {u"PED_ROTA_SEQ"_qs, ++seq}, {u"PED_ROTA"_qs, n}};
        out << QJsonObject{{u"ROT_CODROTA"_qs, QString::number(n)},
                           {u"ROT_PLACA"_qs, r.vehicle.plate.trimmed()},
                           {u"ROT_KM"_qs, r.km},
                           {u"ROT_LISTPED"_qs, stops}};
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

EdocService::EdocService(const ServiceSettings &settings, std::function<void(const QString &)> log)
    : m_http(std::make_unique<test::FakeService>())
{
    // The lambda captures settings and log by copy. It checks, in order, the method and path
    // (404), the user of basic auth with no password check (401), the encode header (400), and the
    // group in both the query and a header (400).
    m_http->setFallback([settings, log](const test::FakeRequest &request) {
        if (request.method != "GET" || request.path != "/ManagerAPIWeb/nfe/conscad")
            return text(404, "Recurso inexistente");
        if (!request.basic || request.user != settings.edocUser) {
            log(QStringLiteral("edoc: %1 refused: credentials").arg(QString::fromLatin1(request.path)));
            test::FakeAnswer a = text(401, "Credenciais recusadas");
            // The challenge header is sent along with the 401.
            a.extraHeaders = "WWW-Authenticate: Basic realm=\"ManagerAPIWeb\"\r\n";
            return a;
        }
        if (request.headers.value("encode") != "true")
            return text(400, "Cabeçalho encode ausente");
        if (request.queryValue(QStringLiteral("grupo")) != settings.edocGroup ||
            QString::fromUtf8(request.headers.value("grupo")) != settings.edocGroup)
            return text(400, "Grupo desconhecido");
        QString cnpj;
        // Only the digits of the CNPJ are kept, so "12.345.678/0001-90" becomes "12345678000190"
        // and matches the digit-only keys that parseSettings stores.
        for (QChar ch : request.queryValue(QStringLiteral("CNPJConsCad")))
            if (ch.isDigit())
                cnpj += ch;
        const QString uf = request.queryValue(QStringLiteral("UF"));
        if (cnpj.isEmpty() || uf.isEmpty())
            return text(400, "CNPJConsCad e UF são obrigatórios");
        // A CNPJ not in the table takes taxpayerDefault. "unknown" leaves found empty, so the
        // reply lists no registration.
        const QString state = settings.taxpayers.value(cnpj, settings.taxpayerDefault);
        QList<test::Registro> found;
        if (state != u"unknown") {
            test::Registro r;
            // The registration number is "1100" plus the last 8 digits: "12345678000190" gives
            // "110078000190".
            r.ie = QStringLiteral("1100") + cnpj.right(8);
            r.cnpj = cnpj;
            r.uf = uf;
            // Anything other than "enabled" (after validation, only "blocked") gets situation "0".
            r.cSit = state == u"enabled" ? QStringLiteral("1") : QStringLiteral("0");
            r.xNome = QStringLiteral("CONTRIBUINTE ") + cnpj;
            r.ender = false;
            found << r;
        }
        log(QStringLiteral("edoc: conscad %1/%2 -> %3").arg(cnpj, uf, state));
        test::FakeAnswer a;
        a.contentType = "application/xml; charset=utf-8";
        a.body = test::EdocServer::retConsCad(uf, cnpj, found);
        return a;
    });
}

EdocService::~EdocService() = default;

bool EdocService::start(quint16 port)
{
    m_http->listenPort = port;
    return m_http->start();
}

quint16 EdocService::port() const
{
    return m_http->port();
}

VisilogService::VisilogService(const CompanySettings &company, quint64 seed, std::function<void(const QString &)> log)
    : m_http(std::make_unique<test::FakeService>())
{
    // Each request rereads every workbook and plans afresh with the same seed and no tolls, so
    // identical folders give identical routes. The period from dateI and dateF only goes into the
    // log.
    m_http->setFallback([company, seed, log](const test::FakeRequest &request) {
        const QString body = QString::fromUtf8(request.body);
        if (request.method != "POST" || request.path != visilogPath || !body.contains(u"getRotasPer"_qs))
            return text(404, "Not found");
        const QString period = element(body, u"dateI"_qs) + u" a "_qs + element(body, u"dateF"_qs);
        QByteArray result;
        try {
            QHash<QString, Client> clients;
            const QList<Order> orders = readVisilogOrders(company.exportFolder, clients);
            const QList<Route> routes =
                planRoutes(orders, clients, {company.depotLat, company.depotLon}, company.vehicles, false, seed);
            result = visilogRoutes(routes);
            log(QStringLiteral("visilog %1: getRotasPer %2: %3 orders, %4 routes")
                    .arg(company.company)
                    .arg(period)
                    .arg(orders.size())
                    .arg(routes.size()));
        } catch (const std::exception &e) {
            log(QStringLiteral("visilog %1: getRotasPer %2: %3").arg(company.company).arg(period, QString::fromUtf8(e.what())));
            // Any exception from reading or planning becomes a 500 reply carrying its message.
            return text(500, e.what());
        }
        test::FakeAnswer a;
        a.contentType = "text/xml; charset=utf-8";
        a.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getRotasPerResponse "
                 "xmlns=\"http://tempuri.org/\"><getRotasPerResult>" +
                 QString::fromUtf8(result).toHtmlEscaped().toUtf8() +
                 "</getRotasPerResult></getRotasPerResponse></soap:Body></soap:Envelope>";
        return a;
    });
}

VisilogService::~VisilogService() = default;

bool VisilogService::start(quint16 port)
{
    m_http->listenPort = port;
    return m_http->start();
}

QString VisilogService::url() const
{
    // The address includes the fixed service path that the handler requires for requests.
    return m_http->url(QString::fromLatin1(visilogPath));
}

} // namespace nuvra::sim
