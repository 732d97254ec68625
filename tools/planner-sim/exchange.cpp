/*
 * Reads and writes the planner exchange files. Fixed-width or semicolon-separated text in the
 * export folder becomes clients, orders and vehicles, and planned routes become a return file in
 * the company's layout. Folder reads go through byAge, so files are merged oldest first and later
 * records replace earlier ones. returnFile also applies the company's scripted faults, dropping or
 * renumbering chosen orders and listing each change in injected. writeAtomically puts the result
 * in place through QSaveFile.
 */
#include "exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace nuvra::sim {

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

// The files are Windows-1252; what is read here (codes, numbers) is ASCII.
QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    QStringList out;
    // Splits on LF and drops a trailing CR, so CRLF and LF files read alike; blank lines are
    // skipped. Latin-1 decoding accepts every byte, so decoding cannot fail.
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out << QString::fromLatin1(line);
    }
    return out;
}

QFileInfoList byAge(const QString &folder, const QString &pattern)
{
    QFileInfoList files = QDir(folder).entryInfoList({pattern}, QDir::Files);
    // Oldest first. Equal modification times fall back to file-name order, so the merge order does
    // not change between runs.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() != b.lastModified() ? a.lastModified() < b.lastModified() : a.fileName() < b.fileName();
    });
    return files;
}

double number(QString text)
{
    // Takes a decimal comma. Text that does not parse counts as 0 instead of failing, e.g. " 12,5
    // " gives 12.5 and "abc" gives 0.
    text = text.trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

QString left(const QString &text, int width)
{
    // Pads or cuts to exactly width characters (the truncate flag), so a long value cannot shift
    // the columns after it.
    return text.leftJustified(width, u' ', true);
}
QString right(const QString &text, int width)
{
    return text.rightJustified(width, u' ', true);
}

} // namespace

bool isOrderFile(FileLayout layout, const QString &fileName)
{
    if (layout == FileLayout::Visilog)
        return false; // its workbooks wait for the route service's call
    const QString prefix = layout == FileLayout::Roadnet ? QStringLiteral("Pedido-") : QStringLiteral("REMESSA_PEDIDO-");
    return fileName.startsWith(prefix) && fileName.endsWith(QStringLiteral(".txt"));
}

QHash<QString, Client> readClients(const QString &folder, FileLayout layout)
{
    QHash<QString, Client> clients;
    for (const QFileInfo &fi : byAge(folder, QStringLiteral("REMESSA_CLIENTE-*.txt"))) {
        for (const QString &line : linesOf(fi.filePath())) {
            // Lines that end before the last coordinate field (204 + 10) are skipped without a
            // message.
            if (line.size() < 214)
                continue;
            Client c;
            c.code = line.mid(2, 15).trimmed();
            c.latText = line.mid(193, 10).trimmed();
            c.lonText = line.mid(204, 10).trimmed();
            bool okLat = false, okLon = false;
            const double lat = QString(c.latText).replace(u',', u'.').toDouble(&okLat);
            const double lon = QString(c.lonText).replace(u',', u'.').toDouble(&okLon);
            // Coordinates of exactly 0,0 count as missing, like unparsable ones. Both texts are
            // then cleared and where stays empty, so planRoutes puts the stop at the depot.
            if (okLat && okLon && (lat != 0 || lon != 0)) {
                c.where = Point{lat, lon};
                // The return carries them with a full stop, as the importer reads.
                c.latText.replace(u',', u'.');
                c.lonText.replace(u',', u'.');
            } else {
                c.latText.clear();
                c.lonText.clear();
            }
            if (layout == FileLayout::Roadnet)
                c.code = c.code.trimmed();
            // Keyed by code, so a client from a newer file replaces the older record.
            clients.insert(c.code, c);
        }
    }
    return clients;
}

QList<Order> readOrders(const QString &path, FileLayout layout)
{
    QList<Order> orders;
    int n = 0;
    for (const QString &line : linesOf(path)) {
        ++n;
        Order o;
        bool ok = false;
        if (layout == FileLayout::Roadnet) {
            // Roadnet lines are semicolon-separated: the number is in field 0, the client in field
            // 1, and the weight is the third field from the end.
            const QStringList f = line.split(u';');
            if (f.size() < 7)
                fail(QStringLiteral("%1, line %2: fewer than 7 fields").arg(path).arg(n));
            // A number that does not parse leaves ok false, and that is reported below with the
            // line number.
            o.number = f[0].trimmed().toLongLong(&ok);
            o.client = f[1].trimmed();
            // A representative's name may hold a ";": the weight counts from the end.
            o.weight = number(f[f.size() - 3]);
        } else {
            if (line.size() < 118)
                fail(QStringLiteral("%1, line %2: shorter than an order").arg(path).arg(n));
            o.client = line.mid(19, 15).trimmed();
            o.number = line.mid(43, 15).trimmed().toLongLong(&ok);
            // PathFind item blocks are 68 characters long and start at column 118, each with a
            // 15-character weight at offset 15. A block counts only when its weight field fits in
            // the line: a 216-character line has blocks at 118 and 186, so two weights are summed.
            for (qsizetype at = 118; at + 30 <= line.size(); at += 68)
                o.weight += number(line.mid(at + 15, 15));
        }
        if (!ok)
            fail(QStringLiteral("%1, line %2: no order number").arg(path).arg(n));
        orders << o;
    }
    return orders;
}

QList<Vehicle> readVehicles(const QString &folder)
{
    QHash<QString, qsizetype> seen;
    QList<Vehicle> vehicles;
    for (const QFileInfo &fi : byAge(folder, QStringLiteral("REMESSA_VEICULO-*.txt"))) {
        for (const QString &line : linesOf(fi.filePath())) {
            if (line.size() < 47)
                continue;
            Vehicle v;
            v.plate = line.left(20).trimmed();
            const QString cap = line.mid(38, 9).trimmed();
            // Two implied decimals unless the file carries the point.
            v.capacity = cap.contains(u'.') ? number(cap) : number(cap) / 100;
            // Columns 35 to 37 must read 000. An inactive line is skipped, but an earlier active
            // record of the same plate stays in the list.
            if (line.mid(35, 3) != u"000")
                continue; // not active
            // A plate seen before keeps its first position in the list but takes the newer
            // record's data.
            if (seen.contains(v.plate))
                vehicles[seen.value(v.plate)] = v;
            else
                seen.insert(v.plate, vehicles.size()), vehicles << v;
        }
    }
    return vehicles;
}

ReturnContent returnFile(const CompanySettings &company, const QList<Route> &routes, const QDate &routeDate,
                         const QString &routeId)
{
    ReturnContent out;
    QStringList lines;
    // Copies, because fate consumes them as orders are met.
    QList<qint64> unknown = company.unknown.orders;
    QList<qint64> omit = company.omit.orders;
    int unknownLeft = company.unknown.count, omitLeft = company.omit.count;
    const auto fate = [&](qint64 order) -> qint64 { // 0: left out
        // Orders on the list are matched first. Otherwise the count takes the next unlisted orders
        // in output order, e.g. an omit count of 2 drops the first two such stops. Omission is
        // checked before renumbering, so an order cannot get both.
        if (omit.removeOne(order) || (omitLeft > 0 && omitLeft--)) {
            out.injected << QStringLiteral("%1 left out").arg(order);
            return 0;
        }
        if (unknown.removeOne(order) || (unknownLeft > 0 && unknownLeft--)) {
            // E.g. order 1234 is written as 900001234.
            const qint64 as = 900000000LL + order;
            out.injected << QStringLiteral("%1 written as %2").arg(order).arg(as);
            return as;
        }
        return order;
    };
    const Point depot{company.depotLat, company.depotLon};
    int routeNo = 0;
    int code = 0;
    for (const Route &r : routes) {
        ++routeNo;
        const QString plate = r.vehicle.plate.trimmed();
        if (company.layout == FileLayout::Roadnet) {
            int seq = 0;
            for (const Stop &s : r.stops) {
                const qint64 number = fate(s.order.number);
                // seq advances even for a dropped stop, so the sequence shows a gap where that
                // stop was.
                ++seq;
                if (!number)
                    continue;
                // Fields: plate; km with a decimal comma; sequence; ISO date; order number; route
                // number counted from 1.
                lines << QStringList{plate, QString::number(r.km, 'f', 1).replace(u'.', u','), QString::number(seq),
                                     routeDate.toString(QStringLiteral("yyyy-MM-dd")), QString::number(number),
                                     QString::number(routeNo)}
                             .join(u';');
            }
            continue;
        }
        // The stop count is capped at 99 and zero-padded to two digits; km and toll are written
        // with full stops and right-aligned.
        lines << QStringLiteral("HEADER ") + left(plate, 8) + QString(9, u' ') +
                     QStringLiteral("%1").arg(std::min<qsizetype>(r.stops.size(), 99), 2, 10, QLatin1Char('0')) +
                     QString(49, u' ') + right(QString::number(r.km, 'f', 1), 8) +
                     right(QString::number(r.toll, 'f', 2), 7);
        lines << QStringLiteral("POLY   ") + left(plate, 8) + u' ' + encodedPolyline(depot, r);
        int seq = 0;
        for (const Stop &s : r.stops) {
            const qint64 number = fate(s.order.number);
            ++seq;
            if (!number)
                continue;
            const QString seqText = QString::number(seq), client = s.order.client, order = QString::number(number);
            if (company.layout == FileLayout::PathFind) {
                lines << QString(7, u' ') + left(plate, 8) + u' ' + right(seqText, 3) + right(client, 15) +
                             QString(9, u' ') + right(order, 15) + QString(3, u' ') + left(s.latText, 10) + u' ' +
                             left(s.lonText, 10);
            } else {
                // code counts the stop lines written across all routes; it does not restart for
                // each route.
                ++code;
                lines << left(QString::number(code), 9) + left(routeId, 25) + left(plate, 8) + u' ' +
                             right(seqText, 3) + right(client, 15) + QString(9, u' ') + right(order, 15) + u' ' +
                             left(QStringLiteral("POI-%1-%2").arg(routeNo).arg(seq), 15) + QString(3, u' ') +
                             left(s.latText, 10) + u' ' + left(s.lonText, 10);
            }
        }
    }
    for (const QString &l : lines)
        out.bytes += l.toLatin1() + "\r\n";
    return out;
}

QString returnName(const QString &orderFileName)
{
    // E.g. Pedido-17.txt gives RETORNO_Pedido-17.txt.
    return QStringLiteral("RETORNO_") + orderFileName;
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    // The folder is created first, so the return folder need not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path); // a temporary beside it, renamed on commit
    // A failed open, a short write or a failed commit all throw with QSaveFile's error text.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
}

} // namespace nuvra::sim
