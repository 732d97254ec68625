// Fetching the pending-order candidates through the db layer, against psql
// fetching the same rows, in the same run.
#include "benchutil.h"
#include "db/connection.h"
#include "db/query.h"

#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

using namespace nuvra;
using nuvra::bench::bestOf;

namespace {

// The orders of the busiest company in the last 30 days with their clients:
// what the pending list starts from before its checks and totals.
const char *const candidates = R"(select p.sequencial_pedido, p.codigo_empresa, p.numero_pedido, p.codigo_cliente,
       c.razao_social, c.nome_fantasia, c.bairro, p.data_emissao, p.data_entrega, p.data_faturamento,
       p.situacao, p.fechado, p.valor, p.observacao
  from nuvra_ven.pedido p
  join nuvra_fin.cliente c on c.codigo_cliente = p.codigo_cliente
 where p.codigo_empresa = 1
   and p.data_emissao between current_date - 30 and current_date
 order by p.sequencial_pedido)";


} // namespace

int main()
{
    const QString dbname = qEnvironmentVariable("NUVRA_BENCH_DB", QStringLiteral("nuvra_bench"));
    const QString psql = qEnvironmentVariable("PSQL", QStringLiteral("psql"));
    db::Connection conn;
    conn.connect(QStringLiteral("dbname=") + dbname);

    int rows = 0;
    const double ours = bestOf(5, [&] {
        db::Query q(conn, QString::fromUtf8(candidates));
        q.exec();
        rows = q.rowCount();
        double sum = 0; // touch every value as a reader would
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < q.columnCount(); ++c)
                sum += q.value(r, c).isValid();
        (void)sum;
    });
    const double baseline = bestOf(5, [&] {
        QProcess p;
        p.start(psql, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-d"), dbname,
                       QStringLiteral("-c"), QString::fromUtf8(candidates), QStringLiteral("-o"),
                       QStringLiteral("/dev/null")});
        p.waitForFinished(-1);
    });
    std::printf("fetch pending candidates: %d rows, db layer %.1f ms, psql %.1f ms, ratio %.2f\n", rows, ours, baseline,
                ours / baseline);
    return 0;
}
