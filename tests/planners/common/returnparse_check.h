/*
 * Splits the file on its own and compares that split with the importer's returnLines before any
 * parsing, so a difference in line handling shows up on its own. It then runs the parser chosen by
 * ReturnKind. If the parser refuses, only the message is checked. If it accepts, the routes and
 * stops are walked in order against the re-split lines, and then totals are compared with the line
 * count. The result is an empty string when every rule holds, or a sentence naming the first rule
 * that broke.
 */
#pragma once
// What reading a planner's return file promises for any bytes, checked by
// the fuzz targets and by tst_returnparsers over the seed corpora: the bytes
// become routes or a ReturnFileError with a message naming a line of the
// file (never another exception), and the routes agree with the lines read
// again here on their own.

#include "planners/common/returnfile.h"
#include "planners/pathfind/retornopathfind.h"
#include "planners/roadnet/retornoroadnet.h"

#include "formats/text/windows1252.h"

#include <cmath>

namespace nuvra::test {

// Picks the parser and the checks. Roadnet lines are read as ';'-separated fields, while both
// PathFind layouts are read as fixed-width fields that differ in where the order sits.
enum class ReturnKind { Roadnet, PathFindPlain, PathFindMonitoring };

namespace returncheck {

// The file's lines, split here without the importer's code.
inline QStringList linesOf(const QByteArray &bytes)
{
    // A final LF leaves an empty last piece, which is dropped. Each line then loses one trailing
    // CR. For example, "a\r\nb\r\n" gives ["a","b"], "a\n\nb" keeps the empty middle line, and
    // empty bytes give an empty list.
    QStringList out = formats::decodeWindows1252(bytes).split(u'\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QString &l : out)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return out;
}

// Checks only the two ends. A character counts as blank when its code is at most that of a space,
// so "  x" fails while "a b" passes, and an empty string passes.
inline bool trimmed(const QString &s)
{
    return s.isEmpty() || (s.front().unicode() > u' ' && s.back().unicode() > u' ');
}

// False for NaN and for both infinities.
inline bool finite(double d)
{
    return std::isfinite(d);
}

} // namespace returncheck

// An empty result means the bytes kept every rule. Any other result describes the first rule
// broken, worded so it can be shown in a test failure.
inline QString returnParseViolation(const QByteArray &bytes, ReturnKind kind)
{
    using namespace planners;
    const QStringList lines = returncheck::linesOf(bytes);
    // A line mismatch throws std::logic_error. That is not a ReturnFileError, so it reaches the
    // second handler and is reported as an unexpected exception, not as a refusal.
    const auto parse = [&] {
        const QStringList read = returnLines(bytes);
        if (read != lines)
            throw std::logic_error("the importer's lines are not the file's lines");
        switch (kind) {
        case ReturnKind::Roadnet:
            return parseRetornoRoadnet(read);
        case ReturnKind::PathFindPlain:
            return parseRetornoPathFind(read, PathFindLayout::Plain);
        case ReturnKind::PathFindMonitoring:
            return parseRetornoPathFind(read, PathFindLayout::Monitoring);
        }
        // Reached only for a value outside the three enumerators, and gives an empty result.
        return ParsedReturn();
    };
    ParsedReturn parsed;
    try {
        parsed = parse();
    } catch (const ReturnFileError &e) {
        const QString m = e.message();
        if (m.isEmpty())
            return QStringLiteral("a refusal without a message");
        // The text between position 6 and the first ':' must be a line number from 1 up to the
        // line count. For example, "Linha 3: ..." against a two-line file is reported. A refusal
        // not starting with "Linha " passes as long as it has a message.
        if (m.startsWith(u"Linha ")) {
            bool ok = false;
            const int n = m.mid(6, m.indexOf(u':') - 6).toInt(&ok);
            if (!ok || n < 1 || n > lines.size())
                return QStringLiteral("a refusal naming line %1 of %2: %3").arg(n).arg(lines.size()).arg(m);
        }
        return {};
    } catch (const std::exception &e) {
        return QStringLiteral("unexpected exception: %1").arg(QString::fromUtf8(e.what()));
    }
    // A parse that succeeds on a file without lines is itself a violation.
    if (lines.isEmpty())
        return QStringLiteral("an empty file was read");

    // lastLine holds the last line number used so far. Each route start must be greater than it,
    // and each stop too.
    int lastLine = 0;
    int stops = 0;
    for (qsizetype r = 0; r < parsed.routes.size(); ++r) {
        const ReturnRoute &route = parsed.routes[r];
        if (route.line <= lastLine || route.line > lines.size())
            return QStringLiteral("route %1 starts at line %2").arg(r).arg(route.line);
        // Set one below the route's start so its first stop may share that line, as a Roadnet
        // route does, but may not come before it.
        lastLine = route.line - 1;
        if (!returncheck::finite(route.kmFinal) || !returncheck::finite(route.valorPedagio) ||
            !returncheck::finite(route.quantidadeEntrega))
            return QStringLiteral("route %1 has a number that is not finite").arg(r);
        if (!returncheck::trimmed(route.placa))
            return QStringLiteral("route %1's plate is not trimmed").arg(r);
        // A Roadnet route starts at the first line and wherever the route number changes (0 too).
        const auto rotaDaLinha = [&](int n) { return parseDecimal(trimField(lines[n - 1].section(u';', 5, 5))); };
        if (kind == ReturnKind::Roadnet && route.line > 1 && rotaDaLinha(route.line) == rotaDaLinha(route.line - 1))
            return QStringLiteral("route %1 starts at line %2 without a new route number").arg(r).arg(route.line);
        const QString &first = lines[route.line - 1];
        // In the PathFind layouts a route's first line is a header. The stop check below then
        // keeps that same line from also being read as a stop.
        if (kind != ReturnKind::Roadnet && fixedField(first, 1, 7) != u"HEADER")
            return QStringLiteral("route %1 does not start at a header").arg(r);
        for (const ReturnStop &s : route.stops) {
            ++stops;
            // Stops must lie inside the file, after the previous stop and after the start of their
            // route.
            if (s.line <= lastLine || s.line > lines.size())
                return QStringLiteral("a stop at line %1 after line %2").arg(s.line).arg(lastLine);
            lastLine = s.line;
            if (!returncheck::finite(s.pedido) || !returncheck::finite(s.codigoCliente) ||
                (s.ordem && !returncheck::finite(*s.ordem)))
                return QStringLiteral("line %1 has a number that is not finite").arg(s.line);
            // Each stop carries either its sequence number or the error text that stands in for
            // it.
            if (!s.ordem && s.ordemErro.isEmpty())
                return QStringLiteral("line %1 has neither a stop sequence nor its error").arg(s.line);
            const QString &text = lines[s.line - 1];
            if (kind == ReturnKind::Roadnet) {
                // The fifth field, read again, is the order.
                const QStringList f = text.split(u';');
                // A Roadnet line needs at least six fields. The fifth must parse to the stop's
                // order, and the trimmed first field must equal the stop's plate.
                if (f.size() < 6 || parseDecimal(trimField(f[4])) != s.pedido || s.placaRegistro != trimField(f[0]))
                    return QStringLiteral("line %1 does not hold order %2").arg(s.line).arg(s.pedido);
                // A stop must carry the same route number as the first line of its route.
                if (rotaDaLinha(s.line) != rotaDaLinha(route.line))
                    return QStringLiteral("line %1 is not of the route started at line %2").arg(s.line).arg(route.line);
            } else {
                if (fixedField(text, 1, 7) == u"HEADER" || text.contains(u"POLY"))
                    return QStringLiteral("line %1 is not a stop").arg(s.line);
                const bool monitoring = kind == ReturnKind::PathFindMonitoring;
                // The order is a 15-wide field at column 71 in the monitoring layout and at column
                // 44 in the plain one.
                if (parseDecimal(fixedField(text, monitoring ? 71 : 44, 15)) != s.pedido)
                    return QStringLiteral("line %1 does not hold order %2").arg(s.line).arg(s.pedido);
                // Maximum widths: plate 8, latitude and longitude 10 each, route id 25, route code
                // 9, POI 15.
                if (s.placaRegistro.size() > 8 || s.latitude.size() > 10 || s.longitude.size() > 10 ||
                    s.rotaId.size() > 25 || s.rotaCodigo.size() > 9 || s.poi.size() > 15)
                    return QStringLiteral("line %1 has a field wider than its place").arg(s.line);
                // The plain layout has no route identifier, so both the flag and the id must stay
                // unset.
                if (!monitoring && (s.rotaDiferente || !s.rotaId.isEmpty()))
                    return QStringLiteral("line %1 has a route identifier in the plain layout").arg(s.line);
                for (const QString *f : {&s.placaRegistro, &s.latitude, &s.longitude, &s.rotaId, &s.rotaCodigo, &s.poi})
                    if (!returncheck::trimmed(*f))
                        return QStringLiteral("line %1 has a field not trimmed").arg(s.line);
            }
        }
    }
    // Each stop takes its own line, and in PathFind each route also takes a header line. For
    // example, 2 routes with 5 stops need at least 7 lines.
    if (stops + (kind == ReturnKind::Roadnet ? 0 : qsizetype(parsed.routes.size())) > lines.size())
        return QStringLiteral("more records than lines");
    // In Roadnet every line must have become exactly one stop.
    if (kind == ReturnKind::Roadnet && stops != lines.size())
        return QStringLiteral("%1 stops of %2 lines").arg(stops).arg(lines.size());
    if (kind != ReturnKind::Roadnet) {
        // Every HEADER line in the file must have started a route, and no route may start anywhere
        // else.
        int headers = 0;
        for (const QString &l : lines)
            headers += fixedField(l, 1, 7) == u"HEADER" ? 1 : 0;
        if (headers != parsed.routes.size())
            return QStringLiteral("%1 headers, %2 routes").arg(headers).arg(parsed.routes.size());
        // lines is known to be non-empty here, because of the check after parsing.
        if (lines[0].size() != 90)
            return QStringLiteral("a first line of %1 characters was read").arg(lines[0].size());
    }
    return {};
}

} // namespace nuvra::test
