/*
 * Steps every route importer shares, each statement run on the connection registered as
 * "Data_Base": the plate form used to match vehicles, the re-sequencing of the manifests listed
 * under key 2 of NUVRA.CLAUSULA_IN, and a batch of next values from a named sequence, returned in
 * ascending order.
 */
#include "planners/common/retornos.h"

#include "planners/common/returnfile.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/helpers.h"

namespace nuvra::planners {

namespace {

db::Connection &shared()
{
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

} // namespace

QString placaNormalizada(const QString &placa)
{
    QString out;
    out.reserve(placa.size());
    // "ABC-1 234" gives "ABC1234"; other characters, including tabs, stay.
    for (const QChar c : placa)
        if (c != u'-' && c != u' ')
            out += c;
    return out;
}

void AjustaOrdemPedidos()
{
    // Through a statement, so a long re-sequencing lets the window paint.
    db::Query q(shared(), QStringLiteral("DO $$\n"
                                         "DECLARE\n"
                                         "  R RECORD;\n"
                                         "BEGIN\n"
                                         "  FOR R IN (SELECT NUMERO FROM NUVRA.CLAUSULA_IN WHERE CHAVE = 2) LOOP\n"
                                         "    PERFORM PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS(R.NUMERO);\n"
                                         "  END LOOP;\n"
                                         "END\n"
                                         "$$"));
    // Each NUMERO listed under CHAVE 2 is passed to PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS, so the
    // list must be filled before this call.
    q.exec();
}

QList<double> proximosSequenciais(const QString &sequencia, int quantidade)
{
    QList<double> out;
    // Zero or a negative count returns an empty list without touching the database.
    if (quantidade <= 0)
        return out;
    const QString name = sequencia.trimmed();
    const frame::Failure missing(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    // A name that fails the identifier check is reported as a missing sequence, and no statement
    // is run.
    if (!frame::isPlainIdentifier(name, true))
        throw missing;
    try {
        db::Query q(shared(), QStringLiteral("SELECT nextval(CAST(:nome AS regclass)) SEQUENCIAL\n"
                                             "  FROM generate_series(1, CAST(:quantidade AS integer)) G"));
        q.bind(QStringLiteral("nome"), name).bind(QStringLiteral("quantidade"), quantidade).exec();
        out.reserve(q.rowCount());
        for (int r = 0; r < q.rowCount(); ++r)
            out << q.value(r, 0).toDouble();
    } catch (const std::exception &) {
        // Any database error, a sequence that does not exist among them, comes out as the same
        // "não existe" failure.
        throw missing;
    }
    // The statement has no ORDER BY, so the values are sorted here: 41, 43, 42 becomes 41, 42, 43.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace nuvra::planners
