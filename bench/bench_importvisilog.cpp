// Visilog route answers imported end to end: many routes without a plate
// (each one a stored row), and many plated routes with their orders; each
// against one SQL script that makes the same inserts and updates in one
// transaction, in the same run.
#include "benchutil.h"
#include "db/connection.h"
#include "db/query.h"
#include "frame/core/userio.h"
#include "planners/visilog/retornovisilog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>

using namespace nuvra;

namespace {

// 10 000 routes without a plate, plus 500 plated routes of 20 orders each, so the plated case
// needs 10 000 free orders.
constexpr int kUnplated = 10000;
constexpr int kRoutes = 500, kPerRoute = 20;

// Makes an SQL string literal with each single quote doubled.
QString quoted(const QString &t)
{
    QString q = t;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// Milliseconds of a script run on its own session, or a negative on failure.
double scriptTime(const QString &dbname, const QString &script, int runs)
{
    // Each call opens a session of its own and closes it before returning.
    PGconn *raw = PQconnectdb((QStringLiteral("dbname=") + dbname).toUtf8().constData());
    const QByteArray sql = script.toUtf8();
    bool ok = true;
    // Keeps the best of runs executions of the whole script. A failed execution prints its error
    // and makes the result -1, though all runs still take place.
    const double ms = bench::bestOf(runs, [&] {
        PGresult *res = PQexec(raw, sql.constData());
        if (PQresultStatus(res) != PGRES_COMMAND_OK && PQresultStatus(res) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "script: %s\n", PQresultErrorMessage(res));
            ok = false;
        }
        PQclear(res);
    });
    PQfinish(raw);
    return ok ? ms : -1;
}

// Holds the fastest import time over the runs, whether every run succeeded, and the links and
// stored inconsistency rows counted after the last run.
struct Imported {
    double ms = 1e300;
    bool ok = true;
    int links = 0, rows = 0;
};

// Imports the same JSON runs times and undoes each run. New inconsistency rows are those with an
// id above the highest one seen before the run, and the run's return is taken as the highest
// return id after it.
Imported importTime(db::Connection &conn, const QString &json, int runs)
{
    Imported out;
    bench::QuietMessages messages;
    bench::NoProgress progress;
    planners::VisilogImportRequest request;
    request.arquivoJSon = json;
    request.codigoEmpresa = 1;
    request.fretePadrao = QStringLiteral("1");
    for (int i = 0; i < runs; ++i) {
        messages.shown.clear();
        const double before =
            db::Query::scalar(conn, QStringLiteral("select coalesce(max(id_inconsistencia), 0)"
                                                   " from nuvra_ven.retorno_roteirizador_inconsis"))
                .toDouble();
        QElapsedTimer t;
        t.start();
        const planners::ImportOutcome outcome = planners::processaRetornoVisilog(request, messages, progress);
        out.ms = std::min(out.ms, t.nsecsElapsed() / 1e6);
        // Only a negative result counts as a failure here. Its messages are printed and the
        // remaining runs are skipped.
        if (outcome.resultado < 0) {
            std::fprintf(stderr, "import: %s\n", qPrintable(messages.shown.join(u'\n')));
            out.ok = false;
            return out;
        }
        const double id = db::Query::scalar(conn, QStringLiteral("select max(id_retorno_roteirizador)"
                                                                 " from nuvra_ven.retorno_roteirizador"))
                              .toDouble();
        out.links = db::Query::scalar(conn, QStringLiteral("select count(*) from nuvra_ven.retorno_roteirizador_pedido"
                                                           " where id_retorno_roteirizador = %1")
                                                .arg(qint64(id)))
                        .toInt();
        out.rows = db::Query::scalar(conn, QStringLiteral("select count(*) from nuvra_ven.retorno_roteirizador_inconsis"
                                                          " where id_inconsistencia > %1")
                                               .arg(qint64(before)))
                       .toInt();
        // Undoes the manifests of this return and deletes its new inconsistency rows, so the next
        // run starts from the same state.
        conn.execute(QStringLiteral("select pkg_romaneio.desfazer_roteirizados(%1)").arg(qint64(id)));
        conn.execute(QStringLiteral("delete from nuvra_ven.retorno_roteirizador_inconsis where id_inconsistencia > %1")
                         .arg(qint64(before)));
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));

    db::Query q(conn);
    q.setSql(QStringLiteral("select p.sequencial_pedido from nuvra_ven.pedido p"
                            " where p.codigo_empresa = 1 and p.sequencial_romaneio is null"
                            "   and p.situacao not in ('C', 'R')"
                            " order by p.sequencial_pedido limit :N"));
    // 10 000 free orders are needed for the plated routes; with fewer the bench stops.
    q.bind(QStringLiteral("N"), kRoutes * kPerRoute).exec();
    if (q.rowCount() < kRoutes * kPerRoute) {
        std::fprintf(stderr, "bench_importvisilog: only %d free orders in %s\n", q.rowCount(), qPrintable(dbname));
        return 1;
    }
    QList<qint64> pedidos;
    for (int r = 0; r < q.rowCount(); ++r)
        pedidos << qint64(q.value(r, 0).toDouble());
    // Active vehicles whose trimmed plate has 7 or 8 characters. Plates and vehicles stay paired
    // by index.
    q.setSql(QStringLiteral("select codigo_equipamento, trim(numero_placa) from nuvra_fro.equipamento"
                            " where ativo_inativo = 'A' and length(trim(numero_placa)) between 7 and 8"
                            " order by codigo_equipamento"));
    q.exec();
    QStringList placas;
    QList<qint64> veiculos;
    for (int r = 0; r < q.rowCount(); ++r) {
        veiculos << qint64(q.value(r, 0).toDouble());
        placas << q.text(r, 1);
    }
    // Without a plate there is no plated route to build, and the r % placas.size() below would
    // divide by zero.
    if (placas.isEmpty())
        return 1;

    // Unplated: the answer and the script of its rows.
    QStringList unplated;
    // Each unplated route has an empty plate, a code from R-0 to R-9999 and 12 km.
    for (int r = 0; r < kUnplated; ++r)
        unplated << QStringLiteral(R"({"ROT_PLACA":"","ROT_CODROTA":"R-%1","ROT_KM":12})").arg(r);
    const QString unplatedJson = u'[' + unplated.join(u',') + u']';
    // The return header, shared by both scripts. Its id comes from the sequence and is read again
    // through currval in the plated rows.
    const QString header = QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador,"
                                          " codigo_empresa, data_importacao, nome_arquivo, situacao) values"
                                          " (nextval('nuvra_ven.sq_retorno_roteirizador'), 1, localtimestamp(0),"
                                          " 'WSVisilog.txt', 'F');\n");
    QString unplatedScript = QStringLiteral("begin;\n") + header;
    // One inconsistency row per route, each with a fresh manifest number and a text naming the
    // route. Each new id is also stored in nuvra.clausula_in under key 1, all 10 000 rows in a
    // single statement.
    unplatedScript += QStringLiteral("with i as (insert into nuvra_ven.retorno_roteirizador_inconsis (id_inconsistencia,"
                                     " sequencial_romaneio, sequencial_pedido, descricao_inconsistencia, codigo_empresa,"
                                     " data_importacao, placa) select nextval('nuvra_ven.sq_retorno_roteirizador_incon'),"
                                     " nextval('nuvra_ven.sq_romaneio'), 0, 'Placa não Cadastrada para a Rota: R-' || g,"
                                     " 1, current_date, null from generate_series(1, %1) g returning id_inconsistencia)"
                                     " insert into nuvra.clausula_in (chave, numero) select 1, id_inconsistencia from i;\n"
                                     "rollback;\n")
                          .arg(kUnplated);

    // Plated: each route a vehicle, its orders loaded last stop first.
    QStringList routes, manifests, registros, vinculos;
    for (int r = 0; r < kRoutes; ++r) {
        QStringList orders;
        const QString placa = placas[r % placas.size()];
        // Each route's manifest values: a new manifest number, then the vehicle and plate, both
        // picked by r modulo the list size.
        manifests << QStringLiteral("(nextval('nuvra_ven.sq_romaneio'), %1, %2)").arg(veiculos[r % veiculos.size()]).arg(quoted(placa));
        for (int s = 0; s < kPerRoute; ++s) {
            const qint64 p = pedidos[r * kPerRoute + s];
            // Order JSON: PED_DOC is the order, PED_ROTA_SEQ its stop from 1 to 20, and PED_ROTA
            // the route index.
            orders << QStringLiteral(R"({"PED_DOC":%1,"PED_ROTA_SEQ":%2,"PED_ROTA":%3})").arg(p).arg(s + 1).arg(r);
            // The load order is kPerRoute - s, so the last stop is loaded first: stop 1 gets 20
            // and stop 20 gets 1. currval reads the header id drawn earlier in the same session,
            // and the last value is the route index as codigo_rota_visilog.
            registros << QStringLiteral("(nextval('nuvra_ven.sq_retorno_roteirizador_pedido'),"
                                        " currval('nuvra_ven.sq_retorno_roteirizador'), 1, %1, %2, %3, %4)")
                             .arg(quoted(placa))
                             .arg(kPerRoute - s)
                             .arg(p)
                             .arg(r);
            // Order, route index and load order; the update joins these to the manifests by route
            // index.
            vinculos << QStringLiteral("(%1, %2, %3)").arg(p).arg(r).arg(kPerRoute - s);
        }
        // The plate goes in as a JSON string, such as "ABC1234", where the unplated routes carry
        // an empty one.
        routes << QStringLiteral(R"({"ROT_PLACA":%1,"ROT_CODROTA":"R-%2","ROT_LISTPED":[%3]})")
                      .arg(QString(u'"' + placa + u'"'))
                      .arg(r)
                      .arg(orders.join(u','));
    }
    const QString platedJson = u'[' + routes.join(u',') + u']';
    QString platedScript = QStringLiteral("begin;\n") + header;
    // Numbers the manifests 0, 1, 2… with row_number() - 1 so that route index r finds its
    // manifest number in both the insert and the update below.
    platedScript +=
        QStringLiteral("create temporary table bench_m on commit drop as select row_number() over () - 1 as r, x.*"
                       " from (values ") +
        manifests.join(u',') + QStringLiteral(") x(m, v, placa);\n");
    // Builds the manifest rows from bench_m. The carrier is the first one reached from the
    // vehicle's owner through the entity with the same CPF/CNPJ, or null when there is none.
    platedScript += QStringLiteral(
        "insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, exportacao,"
        " tipo_transporte, expedido, liberado, valor_frete, local_expedicao, possui_romaneio_transbordo,"
        " codigo_modalidade_frete, km_inicial, km_final, vale, sobra, em_expedicao, impresso_faturamento,"
        " impresso_estoque, nao_possui_bo, nao_possui_cheque, pagar_descarga, pagar_entrega,"
        " despesa_adicional_frete, expedicao_palm, usuario_visto, codigo_veiculo, sequencial_transportadora,"
        " placa_veiculo) select m, 1, localtimestamp(0), localtimestamp(0), 0, 'TE', 0, 1, 0, 'L', 0, '1', 0, 0,"
        " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, session_user, v, (select t.sequencial_transportadora"
        " from nuvra_fro.equipamento q join nuvra_fro.proprietario o on o.codigo_proprietario = q.codigo_proprietario"
        " join nuvra_ven.entidade e on e.cpf_cnpj = o.cnpj_cpf join nuvra_ven.transportadora t"
        " on t.id_entidade = e.id_entidade where q.codigo_equipamento = v order by 1 limit 1), placa from bench_m;\n");
    platedScript += QStringLiteral("insert into nuvra_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido,"
                                   " id_retorno_roteirizador, codigo_empresa, placa, ordem_carregamento,"
                                   " sequencial_pedido, codigo_rota_visilog) values\n") +
                    registros.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    // Each order gets its route's manifest by joining on the route index, along with its load
    // order.
    platedScript += QStringLiteral("update nuvra_ven.pedido p set sequencial_romaneio = m.m, usuario_inclusao_romaneio ="
                                   " session_user, data_inclusao_romaneio = localtimestamp(0), ordem_carregamento = x.o"
                                   " from (values ") +
                    vinculos.join(u',') +
                    QStringLiteral(") x(p, r, o) join bench_m m on m.r = x.r where p.sequencial_pedido = x.p;\n"
                                   "rollback;\n");

    // Each script runs on its own session before its import. The unplated import runs twice and
    // the other runs three times.
    const double unplatedBase = scriptTime(dbname, unplatedScript, 3);
    const Imported unplatedRun = importTime(conn, unplatedJson, 2);
    const double platedBase = scriptTime(dbname, platedScript, 3);
    const Imported platedRun = importTime(conn, platedJson, 3);
    // Any failure ends the bench with 1 before anything is printed.
    if (unplatedBase < 0 || platedBase < 0 || !unplatedRun.ok || !platedRun.ok)
        return 1;
    std::printf("import of a Visilog answer of %d routes without a plate (%d rows stored): %.0f ms\n", kUnplated,
                unplatedRun.rows, unplatedRun.ms);
    std::printf("  one SQL script of the same rows: %.0f ms\n", unplatedBase);
    std::printf("  ratio: %.2f\n", unplatedRun.ms / unplatedBase);
    std::printf("import of a Visilog answer of %d orders in %d plated routes (%d placed): %.0f ms\n",
                kRoutes * kPerRoute, kRoutes, platedRun.links, platedRun.ms);
    std::printf("  one SQL script of the same inserts and updates: %.0f ms\n", platedBase);
    std::printf("  ratio: %.2f\n", platedRun.ms / platedBase);
    return 0;
}
