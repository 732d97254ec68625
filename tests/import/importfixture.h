#pragma once

// What the import tests share: orders, clients and vehicles of known state
// on a fresh copy of the template, the return-file lines of both planners,
// and what a run leaves behind.

#include "db/connection.h"
#include "db/query.h"
#include "formats/text/windows1252.h"
#include "frame/core/helpers.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <libpq-fe.h>
#include <memory>

namespace nuvra::test {

// Company 1 is PathFind (plain layout, toll type 1, trip category 1,
// supplier 1, coordinates updated), 7 PathFind with monitoring (no trip
// category, no supplier), 5 Roadnet.
//
// Orders 880001-880008 of company 1 are free (client 880001, no place);
// 880009 is delivered at place 8800021 of client 880002. 880020 is
// cancelled, 880021 rejected, 880030 of company 2, 880040 on manifest
// 88001, 880041 points at a manifest that does not exist, 880050 is on
// manifest 88001 and cancelled. 885001-885006 are company 5's, 887001-887006
// company 7's, 883001-883002 company 3's (Visilog).
//
// Vehicles: 8801 "ABC 1234", 8802 "DEF-5678", 8803 "GHI9012" inactive,
// 8804 "JKL 3456" and 8805 "JKL-3456" (the same plate).
inline const char *const importFixture = R"SQL(
insert into nuvra_fin.cliente (codigo_cliente, razao_social, latitude, longitude, situacao) values
  (880001, 'Cliente Importação Um', '-23.0', '-46.0', 'A'),
  (880002, 'Cliente Importação Dois', '-22.0', '-45.0', 'A');
insert into nuvra_fin.local_entrega (sequencial_local_entrega, codigo_cliente, latitude, longitude) values
  (8800021, 880002, '-21.0', '-44.0');
insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa, expedido) values (88001, 1, 0);
insert into nuvra_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, sequencial_local_entrega,
                              situacao, fechado, data_emissao, valor, sequencial_romaneio)
select n, e, n, c, l, s, 1, date '2026-12-01', 100 + n % 100, r
  from (values (880001, 1, 880001, null, 'L', null), (880002, 1, 880001, null, 'L', null),
               (880003, 1, 880001, null, 'L', null), (880004, 1, 880001, null, 'L', null),
               (880005, 1, 880001, null, 'L', null), (880006, 1, 880001, null, 'L', null),
               (880007, 1, 880001, null, 'L', null), (880008, 1, 880001, null, 'L', null),
               (880009, 1, 880002, 8800021, 'F', null),
               (880020, 1, 880001, null, 'C', null), (880021, 1, 880001, null, 'R', null),
               (880030, 2, 880001, null, 'L', null), (880040, 1, 880001, null, 'L', 88001),
               (880041, 1, 880001, null, 'L', 999999), (880050, 1, 880001, null, 'C', 88001),
               (885001, 5, 880001, null, 'F', null), (885002, 5, 880001, null, 'F', null),
               (885003, 5, 880001, null, 'F', null), (885004, 5, 880001, null, 'F', null),
               (885005, 5, 880001, null, 'F', null), (885006, 5, 880001, null, 'F', null),
               (887001, 7, 880001, null, 'L', null), (887002, 7, 880001, null, 'L', null),
               (887003, 7, 880002, 8800021, 'L', null), (887004, 7, 880001, null, 'L', null),
               (887005, 7, 880001, null, 'L', null), (887006, 7, 880001, null, 'L', null),
               (883001, 3, 880001, null, 'L', null), (883002, 3, 880001, null, 'L', null))
       v(n, e, c, l, s, r);
insert into nuvra_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo, codigo_modelo, codigo_proprietario) values
  (8801, 'ABC 1234', 'A', 1, 2), (8802, 'DEF-5678', 'A', null, null), (8803, 'GHI9012', 'I', null, null),
  (8804, 'JKL 3456', 'A', 2, 3), (8805, 'JKL-3456', 'A', 3, 4);
)SQL";

// A Roadnet stop line.
inline QString roadnetLine(const QString &placa, const QString &km, const QString &seq, const QString &data,
                           const QString &pedido, const QString &rota)
{
    return QStringList{placa, km, seq, data, pedido, rota}.join(u';');
}

inline QString padRight(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}
inline QString padLeft(const QString &text, int width)
{
    return text.rightJustified(width, u' ', true);
}

// A PathFind header, 90 characters.
inline QString pathfindHeader(const QString &placa, int entregas, const QString &km, const QString &pedagio)
{
    return QStringLiteral("HEADER ") + padRight(placa, 8) + QString(9, u' ') +
           QStringLiteral("%1").arg(entregas, 2, 10, QLatin1Char('0')) + QString(49, u' ') + padLeft(km, 8) +
           padLeft(pedagio, 7);
}

// A stop of the plain layout.
inline QString pathfindStop(const QString &placa, const QString &seq, const QString &cliente, const QString &pedido,
                            const QString &lat, const QString &lon)
{
    return QString(7, u' ') + padRight(placa, 8) + u' ' + padLeft(seq, 3) + padLeft(cliente, 15) + QString(9, u' ') +
           padLeft(pedido, 15) + QString(3, u' ') + padRight(lat, 10) + u' ' + padRight(lon, 10);
}

// A stop of the monitoring layout.
inline QString monitoringStop(const QString &codigo, const QString &idRoute, const QString &placa, const QString &seq,
                              const QString &cliente, const QString &pedido, const QString &poi, const QString &lat,
                              const QString &lon)
{
    return padRight(codigo, 9) + padRight(idRoute, 25) + padRight(placa, 8) + u' ' + padLeft(seq, 3) +
           padLeft(cliente, 15) + QString(9, u' ') + padLeft(pedido, 15) + u' ' + padRight(poi, 15) + QString(3, u' ') +
           padRight(lat, 10) + u' ' + padRight(lon, 10);
}

// Lines in Windows-1252, each ended by CR LF.
inline QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += formats::encodeWindows1252(l) + "\r\n";
    return out;
}

// A run's traces in the database, to compare before and after.
struct Traces {
    QString manifests, returns, returnOrders, links, expenses, coordinates, inconsistencies;
    bool operator==(const Traces &) const = default;
};

struct ImportDatabase {
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<db::Connection> conn;
    QTemporaryDir dir;

    explicit ImportDatabase(const QString &tag)
    {
        db = std::make_unique<TestDatabase>(tag);
        db->exec(QString::fromUtf8(importFixture));
        connect();
    }

    // The shared connection on a new session (after one was ended).
    void connect()
    {
        conn.reset();
        conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        conn->attach(db->openSession());
    }

    QVariant scalar(const QString &sql) { return db::Query::scalar(*conn, sql); }

    // Set-up statements on a session of their own, kept for the whole test.
    void sql(const QString &text)
    {
        if (!admin)
            admin = db->openSession();
        PGresult *r = PQexec(admin, text.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        const QString message = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            qFatal("set-up failed: %s", qPrintable(message));
    }
    PGconn *admin = nullptr;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Everything a run may write, seen from a session of its own. A trace
    // that cannot be read fails the test: the same error before and after a
    // run would compare equal and hide what the run left.
    Traces traces()
    {
        PGconn *c = PQconnectdb(db->conninfo().toUtf8().constData());
        const auto text = [c](const char *sql) {
            PGresult *r = PQexec(c, sql);
            QString out;
            if (PQresultStatus(r) == PGRES_TUPLES_OK) {
                out = QString::fromUtf8(PQgetvalue(r, 0, 0));
            } else {
                out = QString::fromUtf8(PQresultErrorMessage(r));
                QTest::qFail(qPrintable(QStringLiteral("trace query failed: %1\n%2").arg(out, QLatin1String(sql))),
                             __FILE__, __LINE__);
            }
            PQclear(r);
            return out;
        };
        Traces t;
        t.manifests = text("select count(*) || ':' || coalesce(max(sequencial_romaneio), 0) from nuvra_ven.romaneio");
        t.returns = text("select count(*) || ':' || coalesce(max(id_retorno_roteirizador), 0) from nuvra_ven.retorno_roteirizador");
        t.returnOrders = text("select count(*) from nuvra_ven.retorno_roteirizador_pedido");
        t.links = text("select md5(string_agg(concat_ws(',', sequencial_pedido, sequencial_romaneio, ordem_carregamento,"
                       " usuario_inclusao_romaneio, data_inclusao_romaneio, rota_monitoramento_id,"
                       " rota_monitoramento_codigo, rota_monitoramento_poi), ';' order by sequencial_pedido))"
                       " from nuvra_ven.pedido");
        t.expenses = text("select (select count(*) from nuvra_fro.lancamento_despesa) || ':' ||"
                          " (select count(*) from nuvra_fro.item_lancamento_despesa)");
        t.coordinates = text("select md5((select string_agg(concat_ws(',', codigo_cliente, latitude, longitude), ';'"
                             " order by codigo_cliente) from nuvra_fin.cliente) || (select string_agg(concat_ws(',',"
                             " sequencial_local_entrega, latitude, longitude), ';' order by sequencial_local_entrega)"
                             " from nuvra_fin.local_entrega))");
        t.inconsistencies = text("select count(*) from nuvra_ven.retorno_roteirizador_inconsis");
        PQfinish(c);
        return t;
    }
};

inline char *describe(const Traces &t)
{
    return QTest::toString(QStringList{t.manifests, t.returns, t.returnOrders, t.links, t.expenses, t.coordinates,
                                       t.inconsistencies}
                               .join(u" | "));
}

} // namespace nuvra::test

namespace QTest {
template <>
inline char *toString(const nuvra::test::Traces &t)
{
    return nuvra::test::describe(t);
}
} // namespace QTest
