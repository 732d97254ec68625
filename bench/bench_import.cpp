// A PathFind return of 10 000 stops in 500 routes (company 1: tolls as
// expenses, coordinates updated, orders sent first), imported end to end,
// against one SQL script that makes the same inserts and updates in one
// transaction, in the same run.
#include "benchutil.h"
#include "db/connection.h"
#include "db/query.h"
#include "formats/text/windows1252.h"
#include "frame/core/userio.h"
#include "planners/pathfind/importapathfind.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QFile>
#include <cstdio>
#include <libpq-fe.h>

using namespace nuvra;

namespace {

using Quiet = bench::QuietMessages;
using bench::NoProgress;



// One stop of the generated return, taken from a free order: the order, its client, its delivery
// place (or 0 when it has none), and the coordinates as at most 10 characters of text.
struct Stop {
    qint64 pedido;
    qint64 cliente;
    qint64 local; // 0: none
    QString lat, lon;
};

// Fits t to exactly w characters and cuts longer text. With left set it pads on the left, so
// pad("12", 3, true) is " 12", while pad("ABC12345X", 8, false) is "ABC12345".
QString pad(const QString &t, int w, bool left)
{
    return left ? t.rightJustified(w, u' ', true) : t.leftJustified(w, u' ', true);
}

// Makes an SQL string literal with single quotes doubled, so it's becomes 'it''s'.
QString quoted(const QString &t)
{
    QString q = t;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    // 10 000 stops in all, 20 for each of the 500 routes. Both sizes shape the file and the script
    // alike.
    constexpr int routes = 500, perRoute = 20;
    db::Connection conn(QStringLiteral("Data_Base"));
    conn.connect(QStringLiteral("dbname=") + dbname);
    conn.execute(QStringLiteral("select nuvra.limpa_sessoes_encerradas()"));
    // Sets company 1 to update client coordinates and to record tolls with expense type 1 and
    // travel category 1. These are the same ids that the script and the import request use.
    conn.execute(QStringLiteral("update nuvra_ven.parametros set atualizar_coordenadas_cliente = 1,"
                                " id_tipo_despesa_pedagio = 1, id_categoria_viagem = 1 where codigo_empresa = 1"));

    // Free orders of company 1 with their client's (or place's) coordinates,
    // so the updates write what is there.
    db::Query q(conn);
    // Selects orders with no manifest and a situation other than C or R, in key order, up to N. A
    // delivery place's coordinates are preferred to the client's, and both are cut to 10
    // characters to fit the 10-wide fields of the stop lines.
    q.setSql(QStringLiteral(
        "select p.sequencial_pedido, p.codigo_cliente, coalesce(l.sequencial_local_entrega, 0),"
        "       left(coalesce(l.latitude, c.latitude, ''), 10), left(coalesce(l.longitude, c.longitude, ''), 10)"
        "  from nuvra_ven.pedido p"
        "  join nuvra_fin.cliente c on c.codigo_cliente = p.codigo_cliente"
        "  left join nuvra_fin.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega"
        " where p.codigo_empresa = 1 and p.sequencial_romaneio is null and p.situacao not in ('C', 'R')"
        " order by p.sequencial_pedido limit :N"));
    q.bind(QStringLiteral("N"), routes * perRoute).exec();
    // With fewer than 10 000 free orders the routes would come up short, so the bench stops.
    if (q.rowCount() < routes * perRoute) {
        std::fprintf(stderr, "bench_import: only %d free orders in %s\n", q.rowCount(), qPrintable(dbname));
        return 1;
    }
    std::vector<Stop> stops;
    QStringList keys;
    for (int r = 0; r < q.rowCount(); ++r) {
        stops.push_back({qint64(q.value(r, 0).toDouble()), qint64(q.value(r, 1).toDouble()),
                         qint64(q.value(r, 2).toDouble()), q.text(r, 3), q.text(r, 4)});
        keys << QString::number(stops.back().pedido);
    }
    // Marked sent, as the planner had them.
    q.setSql(QStringLiteral("insert into nuvra_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido,"
                            " situacao_pedido, situacao_integracao, nome_arquivo)"
                            " select nextval('nuvra_ven.sq_pedido_integracao'), x, 'L', 'E', 'REMESSA_PEDIDO-bench.txt'"
                            "   from unnest(cast(:PEDIDOS as numeric[])) x"
                            "  where not exists (select 1 from nuvra_ven.pedido_integracao i where i.sequencial_pedido = x)"
                            " returning sequencial_pedido"));
    // The keys go in as one array literal, such as {101,102,103}, which the query casts to
    // numeric[].
    q.bind(QStringLiteral("PEDIDOS"), QString(u'{' + keys.join(u',') + u'}')).exec();
    QStringList marked;
    for (int r = 0; r < q.rowCount(); ++r)
        marked << q.text(r, 0);

    // Active vehicles whose plate has 7 or 8 characters once spaces are removed, so it fits the
    // 8-wide plate field without being cut.
    q.setSql(QStringLiteral("select codigo_equipamento, replace(trim(numero_placa), ' ', '') from nuvra_fro.equipamento"
                            " where ativo_inativo = 'A' and length(replace(trim(numero_placa), ' ', '')) between 7 and 8"
                            " order by codigo_equipamento"));
    q.exec();
    QStringList placas;
    QList<qint64> veiculos;
    for (int r = 0; r < q.rowCount(); ++r) {
        veiculos << qint64(q.value(r, 0).toDouble());
        placas << q.text(r, 1);
    }

    // Each route gives a header line, a POLY line and one line per stop, all in fixed columns.
    QStringList lines;
    for (int r = 0; r < routes; ++r) {
        // Plates are reused in turn: with 120 plates, route 130 takes plate 10.
        const QString placa = placas[r % placas.size()];
        // Header columns: HEADER, the plate in 8, 9 blanks, the stop count as two digits (20), 49
        // blanks, the km right-aligned in 8, and the toll 12.50 in 7. Route 3 gets km "13.5",
        // padded to "    13.5". The script writes the same km and toll.
        lines << QStringLiteral("HEADER ") + pad(placa, 8, false) + QString(9, u' ') +
                     QStringLiteral("%1").arg(perRoute, 2, 10, QLatin1Char('0')) + QString(49, u' ') +
                     pad(QString::number(10 + r % 300) + QStringLiteral(".5"), 8, true) + pad(QStringLiteral("12.50"), 7, true);
        // Every route carries the same polyline, the pattern repeated 8 times, and the script
        // stores that same string.
        lines << QString(16, u' ') + QStringLiteral("POLY") + QStringLiteral("f`seFp~nwGvA_@~@aBtCgDjEkF").repeated(8);
        for (int s = 0; s < perRoute; ++s) {
            const Stop &st = stops[size_t(r * perRoute + s)];
            // Stop columns: 7 blanks, the plate in 8, a blank, the stop number right-aligned in 3,
            // the client in 15, 9 blanks, the order in 15, 3 blanks, then latitude and longitude
            // left-aligned in 10 each.
            lines << QString(7, u' ') + pad(placa, 8, false) + u' ' + pad(QString::number(s + 1), 3, true) +
                         pad(QString::number(st.cliente), 15, true) + QString(9, u' ') +
                         pad(QString::number(st.pedido), 15, true) + QString(3, u' ') + pad(st.lat, 10, false) + u' ' +
                         pad(st.lon, 10, false);
        }
    }
    // Each line is encoded as Windows-1252 and ended with CR LF. These bytes are both the imported
    // file and the hex content the script stores.
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += formats::encodeWindows1252(l) + "\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RETORNO_PATHFIND_BENCH.txt"));
    {
        QFile f(path);
        // A failed or short write ends the bench with 1.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }

    // The script: the same rows, literal, set-based, in one transaction
    // that is rolled back so the importer finds the same state.
    QList<qint64> romaneios;
    // Manifest numbers are drawn from the sequence ahead of time so the script can write them as
    // literals. The rollback does not give them back, since PostgreSQL does not roll back
    // sequences.
    q.setSql(QStringLiteral("select nextval('nuvra_ven.sq_romaneio') from generate_series(1, :N)"));
    q.bind(QStringLiteral("N"), routes).exec();
    for (int r = 0; r < q.rowCount(); ++r)
        romaneios << qint64(q.value(r, 0).toDouble());
    // One return id is also taken before the script; it names the header and every stop row.
    const qint64 retorno = qint64(
        db::Query::scalar(conn, QStringLiteral("select nextval('nuvra_ven.sq_retorno_roteirizador')")).toDouble());
    QStringList manifestos, registros, vinculos, despesas, itens, ajustes;
    // Keyed by client or place id, so an id met at several stops gets a single value row holding
    // the last stop's coordinates. As a result, the set-based updates never see a key twice.
    QHash<qint64, QString> clientes, locais;
    for (int r = 0; r < routes; ++r) {
        const qint64 m = romaneios[r];
        const qint64 v = veiculos[r % veiculos.size()];
        // Manifest values for route r: its vehicle taken in turn, km of 10 + r % 300 plus .5 and a
        // toll of 12.50, both as in the file's header, and the file's polyline.
        manifestos << QStringLiteral("(%1, 1, localtimestamp(0), localtimestamp(0), 0, 'PR', 0, 1, 0, 'L', 0, '1', 'E', 0,"
                                     " %2.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, session_user, %3, 12.50, %4)")
                          .arg(m)
                          .arg(10 + r % 300)
                          .arg(v)
                          .arg(quoted(QStringLiteral("POLY") + QStringLiteral("f`seFp~nwGvA_@~@aBtCgDjEkF").repeated(8)));
        // One trip expense per route for its vehicle. The owner is looked up from the vehicle,
        // with 20 deliveries and the header's km, and the expense is linked to the manifest.
        despesas << QStringLiteral("(nextval('nuvra_fro.sq_lancamento_despesa'), %1, (select codigo_proprietario from"
                                   " nuvra_fro.equipamento where codigo_equipamento = %1), current_date, current_date,"
                                   " %2, 0, %3.5, %4, 1)")
                        .arg(v)
                        .arg(perRoute)
                        .arg(10 + r % 300)
                        .arg(m);
        // The toll of each manifest, keyed by manifest number so the item insert can find the
        // expense that manifest received.
        itens << QStringLiteral("(%1, 12.50)").arg(m);
        ajustes << QString::number(m);
        for (int s = 0; s < perRoute; ++s) {
            const Stop &st = stops[size_t(r * perRoute + s)];
            const QString placa = placas[r % placas.size()];
            // One return row per stop, with its plate and its stop number, 1 to 20 in file order.
            registros << QStringLiteral("(nextval('nuvra_ven.sq_retorno_roteirizador_pedido'), %1, 1, %2, %3, %4)")
                             .arg(retorno)
                             .arg(quoted(placa))
                             .arg(s + 1)
                             .arg(st.pedido);
            vinculos << QStringLiteral("(%1, %2)").arg(st.pedido).arg(m);
            (st.local > 0 ? locais : clientes)[st.local > 0 ? st.local : st.cliente] =
                QStringLiteral("(%1, %2, %3)")
                    .arg(st.local > 0 ? st.local : st.cliente)
                    .arg(quoted(st.lat), quoted(st.lon));
        }
    }
    QString script;
    // Everything between begin and the final rollback runs in one transaction and is undone. Each
    // script run, and then the importer, start from the same rows.
    script += QStringLiteral("begin;\n");
    script += QStringLiteral("insert into nuvra_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa,"
                             " data_importacao, nome_arquivo, situacao) values (%1, 1, localtimestamp(0), %2, 'F');\n")
                  .arg(retorno)
                  .arg(quoted(QStringLiteral("RETORNO_PATHFIND_BENCH.txt")));
    script += QStringLiteral("insert into nuvra_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida,"
                             " exportacao, tipo_transporte, expedido, liberado, valor_frete, local_expedicao,"
                             " possui_romaneio_transbordo, codigo_modalidade_frete, frete, km_inicial, km_final, vale,"
                             " sobra, em_expedicao, impresso_faturamento, impresso_estoque, nao_possui_bo,"
                             " nao_possui_cheque, pagar_descarga, pagar_entrega, despesa_adicional_frete, expedicao_palm,"
                             " usuario_visto, codigo_veiculo, valor_pedagio, polyline_roteirizador) values\n") +
              manifestos.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    script += QStringLiteral("insert into nuvra_fro.lancamento_despesa (sequencial_controle, codigo_equipamento,"
                             " codigo_proprietario, data_viagem, data_final_viagem, quantidade_entrega, km_inicial,"
                             " km_final, sequencial_romaneio, id_categoria_viagem) values\n") +
              despesas.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    // Reaches the expense rows just inserted through their manifest number, because their keys
    // come from a sequence and the script does not know them.
    script += QStringLiteral("insert into nuvra_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle,"
                             " sequencial_tipo_despesa, data_ocorrencia, valor_despesa, id_grupo_despesa, origem,"
                             " codigo_fornecedor, situacao_aprovacao, data_criacao, usuario_criacao)"
                             " select nextval('nuvra_fro.sq_item_lancamento_despesa'), l.sequencial_controle, 1,"
                             " current_date, x.v, 1, 'A', 1, 'A', localtimestamp(0), session_user"
                             " from (values ") +
              itens.join(u',') +
              QStringLiteral(") x(m, v) join nuvra_fro.lancamento_despesa l on l.sequencial_romaneio = x.m;\n");
    script += QStringLiteral("insert into nuvra_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido,"
                             " id_retorno_roteirizador, codigo_empresa, placa, ordem_carregamento, sequencial_pedido)"
                             " values\n") +
              registros.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    script += QStringLiteral("update nuvra_ven.pedido p set sequencial_romaneio = x.m, usuario_inclusao_romaneio ="
                             " session_user, data_inclusao_romaneio = localtimestamp(0) from (values ") +
              vinculos.join(u',') + QStringLiteral(") x(p, m) where p.sequencial_pedido = x.p;\n");
    // Left out when empty, since a values list needs at least one row; the same holds for places
    // below.
    if (!clientes.isEmpty())
        script += QStringLiteral("update nuvra_fin.cliente c set latitude = x.a, longitude = x.o from (values ") +
                  QStringList(clientes.values()).join(u',') + QStringLiteral(") x(k, a, o) where c.codigo_cliente = x.k;\n");
    if (!locais.isEmpty())
        script += QStringLiteral("update nuvra_fin.local_entrega l set latitude = x.a, longitude = x.o from (values ") +
                  QStringList(locais.values()).join(u',') +
                  QStringLiteral(") x(k, a, o) where l.sequencial_local_entrega = x.k;\n");
    // The file's own bytes, written as hex and turned back into bytes by decode.
    script += QStringLiteral("update nuvra_ven.retorno_roteirizador set arquivo = decode('%1', 'hex')"
                             " where id_retorno_roteirizador = %2;\n")
                  .arg(QString::fromLatin1(bytes.toHex()))
                  .arg(retorno);
    // Runs pkg_romaneio.ajusta_sequencia_pedidos once for each manifest of the script.
    script += QStringLiteral("select pkg_romaneio.ajusta_sequencia_pedidos(m) from unnest(array[") + ajustes.join(u',') +
              QStringLiteral("]::numeric[]) m;\n");
    script += QStringLiteral("rollback;\n");
    const QByteArray scriptUtf8 = script.toUtf8();
    // When NUVRA_BENCH_IMPORT_SCRIPT is set, the script is also written to that path. A file that
    // cannot be opened is skipped without an error.
    if (const QString keep = qEnvironmentVariable("NUVRA_BENCH_IMPORT_SCRIPT"); !keep.isEmpty()) {
        QFile f(keep);
        if (f.open(QIODevice::WriteOnly))
            f.write(scriptUtf8);
    }

    // A libpq session of its own. PQexec sends the whole script in one call and returns the result
    // of the last statement run, or the error that stopped it.
    PGconn *raw = PQconnectdb((QStringLiteral("dbname=") + dbname).toUtf8().constData());
    bool scriptOk = true;
    const double baseline = bench::bestOf(3, [&] {
        PGresult *res = PQexec(raw, scriptUtf8.constData());
        // Any other status is printed and marks the script failed, but the timing runs still go
        // on.
        if (PQresultStatus(res) != PGRES_COMMAND_OK && PQresultStatus(res) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "script: %s\n", PQresultErrorMessage(res));
            scriptOk = false;
        }
        PQclear(res);
    });
    PQfinish(raw);

    Quiet messages;
    NoProgress progress;
    // The same company, freight and toll expense type as the parameters set above and the script.
    planners::ImportRequest request;
    request.caminho = path;
    request.codigoEmpresa = 1;
    request.fretePadrao = QStringLiteral("1");
    request.idTipoDespesaPedagio = 1;
    int placed = 0;
    bool importOk = true;
    double import = 1e300;
    // Three timed imports, keeping the fastest. Each one is undone by desfazer_roteirizados on its
    // return id so the next finds the orders free again.
    for (int i = 0; i < 3; ++i) {
        messages.shown.clear();
        QElapsedTimer t;
        t.start();
        const planners::ImportOutcome outcome =
            planners::processaRetornoPathFind(request, planners::PathFindLayout::Plain, messages, progress);
        import = std::min(import, t.nsecsElapsed() / 1e6);
        // A result of 0 or less is a failed import: its messages are printed and the loop ends.
        if (outcome.resultado <= 0) {
            std::fprintf(stderr, "import: %s\n", qPrintable(messages.shown.join(u'\n')));
            importOk = false;
            break;
        }
        // Counts the rows linked to this return in the last run that got this far; the count is
        // printed as placed.
        placed = int(db::Query::scalar(conn, QStringLiteral("select count(*) from nuvra_ven.retorno_roteirizador_pedido"
                                                            " where id_retorno_roteirizador = %1")
                                                 .arg(qint64(outcome.resultado)))
                         .toInt());
        conn.execute(QStringLiteral("select pkg_romaneio.desfazer_roteirizados(%1)").arg(qint64(outcome.resultado)));
    }

    // Removes only the integration rows this bench inserted, and does so whether or not the runs
    // succeeded.
    if (!marked.isEmpty())
        conn.execute(QStringLiteral("delete from nuvra_ven.pedido_integracao where sequencial_pedido in (%1)")
                         .arg(marked.join(u',')));
    if (!scriptOk || !importOk)
        return 1;
    // The size in MB is the byte count over 10^6, so 1 234 567 bytes print as 1.2.
    std::printf("import of a PathFind return, %d stops in %d routes (%d placed, %.1f MB): %.0f ms\n",
                routes * perRoute, routes, placed, bytes.size() / 1e6, import);
    std::printf("  one SQL script of the same inserts and updates: %.0f ms\n", baseline);
    std::printf("  ratio: %.2f\n", import / baseline);
    return 0;
}
