/*
 * Checks the registration of each selected order's client with the Sefaz and records the outcomes.
 * consultaClientesSefaz walks the orders in the given order and leaves out those already blocked
 * in the database. It consults each legal-entity taxpayer (CGC and UF) once, reuses that result
 * for the taxpayer's later orders and lists each order in the result row set. Outcomes are kept as
 * Escrita records and written only at the end or on a cancel by gravaDesfechos. That function
 * tries one transaction with one statement per table, falls back to per-order savepoints, then
 * unselects blocked orders through desmarca and sums unconsulted clients into ResumoConsulta.
 */
#include "registry/core/consultaclientesefaz.h"

#include "registry/core/tf_sefaz.h"

#include "frame/core/errors.h"
#include "frame/core/userio.h"

#include "db/connection.h"
#include "db/query.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QCoreApplication>

namespace {
// Gives this file's texts tr() under the RegistrySefaz translation context.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(RegistrySefaz)
};
} // namespace

namespace nuvra::registry {

namespace {

// Consultado and SemConexao are the only history texts; gravaOcorrencias sends both as an array
// and picks one by index.
const QString Consultado = QStringLiteral("Consulta Automática Sefaz");
const QString SemConexao = QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                                          "problemas com conexão na Internet.");

// What a check result means for the records: the history text, the order's situacao_sintegra code,
// whether the client is blocked, and the verdict and colour shown in the list.
struct Desfecho {
    QString historico;
    QString situacaoSintegra;
    bool bloqueia;
    QString situacao;
    QString cor;
};

// Any result other than the three named ones, NaoConsultado included, reads as no connection: code
// "N", not blocked, shown in black.
Desfecho desfechoDe(int resultado)
{
    switch (resultado) {
    case TF_SEFAZ::Habilitado:
        return {Consultado, QStringLiteral("H"), false, QStringLiteral("HABILITADO"), QStringLiteral("Green")};
    case TF_SEFAZ::NaoHabilitado:
        return {Consultado, QStringLiteral("B"), true, QStringLiteral("BLOQUEADO"), QStringLiteral("Red")};
    case TF_SEFAZ::SemCadastro:
        return {Consultado, QStringLiteral("H"), false, QStringLiteral("ISENTO"), QStringLiteral("Green")};
    default:
        return {SemConexao, QStringLiteral("N"), false, QStringLiteral("NAO CONSULTADO"), QStringLiteral("clBlack")};
    }
}

// One order's outcome, written with the others once the check ends or stops.
struct Escrita {
    int row;   // of the pending list
    int linha; // of the result list
    double pedido;
    double codigoCliente;
    QString cgc;
    QString chave;     // of the consult; empty when there was none
    bool grava = true; // false: blocked before the check, only left out
    // Clients that are not legal entities keep Habilitado without a consult.
    int resultado = TF_SEFAZ::Habilitado;
    int resposta = -1; // the answer text, in the check's list of answers
    // Set when the service gave no answer; such clients are counted for the single warning at the
    // end.
    bool semResposta = false;
    bool consultado() const { return !chave.isEmpty(); }
};

// Writes all occurrences in one INSERT…SELECT over parallel unnested arrays, where element n of
// each array belongs to escritas[n] and the rows keep that order.
void gravaOcorrencias(const QList<const Escrita *> &escritas, const QStringList &respostas)
{
    QList<double> clientes, historicos, indices;
    QStringList cgcs;
    for (const Escrita *e : escritas) {
        clientes << e->codigoCliente;
        // The history goes as a 1-based index into HISTORICOS: 1 for Consultado and 2 for
        // SemConexao.
        historicos << (desfechoDe(e->resultado).historico == Consultado ? 1 : 2);
        cgcs << e->cgc;
        // resposta is 0-based with -1 for none; adding 1 matches the 1-based ordinality of
        // ARQUIVOS, and 0 matches nothing, so the left join leaves both the file and its name
        // null. For example, resposta 2 becomes 3 and joins the third file.
        indices << e->resposta + 1;
    }
    QStringList arquivos;
    // Every answer is normalised, including those no order here points at; only joined ones reach
    // the table.
    for (const QString &xml : respostas)
        arquivos << textoArquivoOcorrencia(xml);
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "INSERT /*PRG #9001*/ INTO nuvra_fin.ocorrencia_cliente\n"
        "  (sequencial_ocorrencia_cliente, codigo_cliente, data, tipo_consulta, tipo_ocorrencia, historico,\n"
        "   data_criacao, usuario, nome_arquivo, arquivo)\n"
        "select nextval('nuvra_fin.sq_ocorrencia_cliente'), o.codigo_cliente, localtimestamp(0), 'Z', 0,\n"
        "       (cast(:HISTORICOS as text[]))[o.historico], localtimestamp(0), nuvra.usuario(),\n"
        "       case when a.arquivo is not null then o.cgc || :HOJE || '.xml' end, a.arquivo\n"
        "  from unnest(cast(:CLIENTES as numeric[]), cast(:HISTORICO as int[]), cast(:CGCS as text[]),\n"
        "              cast(:RESPOSTAS as int[])) with ordinality as o(codigo_cliente, historico, cgc, resposta, n)\n"
        "  left join unnest(cast(:ARQUIVOS as text[])) with ordinality as a(arquivo, i) on a.i = o.resposta\n"
        " order by o.n"));
    q.bind(QStringLiteral("HISTORICOS"), db::textArray({Consultado, SemConexao}));
    // Today's date as ddMMyyyy is appended to the CGC to name the stored file.
    q.bind(QStringLiteral("HOJE"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    q.bind(QStringLiteral("CLIENTES"), db::numericArray(clientes));
    q.bind(QStringLiteral("HISTORICO"), db::numericArray(historicos));
    q.bind(QStringLiteral("CGCS"), db::textArray(cgcs));
    q.bind(QStringLiteral("RESPOSTAS"), db::numericArray(indices));
    q.bind(QStringLiteral("ARQUIVOS"), db::textArray(arquivos));
    q.exec();
}

void gravaHistoricosBloqueio(const QList<double> &clientes)
{
    if (clientes.isEmpty())
        return;
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral(
        "INSERT /*PRG #9001*/ INTO nuvra_fin.historico_bloqueio_cliente\n"
        "  (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)\n"
        "select nextval('nuvra_fin.sq_historico_bloqueio_cliente'), localtimestamp(0), 'NEGATIVADO - INATIVO NA SEFAZ',\n"
        "       'B', h.codigo_cliente, nuvra.usuario(), 7\n"
        "  from unnest(cast(:CLIENTES as numeric[])) with ordinality as h(codigo_cliente, n)\n"
        " order by h.n"));
    q.bind(QStringLiteral("CLIENTES"), db::numericArray(clientes)).exec();
}

// pedidos and situacoes are parallel lists paired by position through unnest, so they must be the
// same length.
void gravaSituacoesPedido(const QList<double> &pedidos, const QStringList &situacoes)
{
    if (pedidos.isEmpty())
        return;
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("UPDATE nuvra_ven.pedido p SET situacao_sintegra = v.situacao\n"
                            "  FROM unnest(cast(:PEDIDOS as numeric[]), cast(:SITUACOES as text[])) as v(pedido, situacao)\n"
                            " WHERE p.sequencial_pedido = v.pedido"));
    q.bind(QStringLiteral("PEDIDOS"), db::numericArray(pedidos)).bind(QStringLiteral("SITUACOES"), db::textArray(situacoes)).exec();
}

// The orders' writes, each table in one statement.
void gravaLote(const QList<const Escrita *> &escritas, const QStringList &respostas)
{
    QList<const Escrita *> consultados;
    QList<double> bloqueados;
    QHash<double, QString> situacoes; // an order listed twice ends as its last
    QList<double> pedidos;
    for (const Escrita *e : escritas) {
        const Desfecho d = desfechoDe(e->resultado);
        if (e->consultado())
            consultados << e;
        // Only consulted clients can be blocked here; a client with no key is never blocked.
        if (e->consultado() && d.bloqueia)
            bloqueados << e->codigoCliente;
        // pedidos keeps first-seen order while situacoes keeps the last value, so each order is
        // updated once, with its last outcome.
        if (!situacoes.contains(e->pedido))
            pedidos << e->pedido;
        situacoes.insert(e->pedido, d.situacaoSintegra);
    }
    QStringList situacao;
    for (double p : std::as_const(pedidos))
        situacao << situacoes.value(p);
    // Occurrences are skipped when nothing was consulted; the other two writers return early on
    // empty lists themselves.
    if (!consultados.isEmpty())
        gravaOcorrencias(consultados, respostas);
    gravaHistoricosBloqueio(bloqueados);
    gravaSituacoesPedido(pedidos, situacao);
}

// Runs f in a savepoint; a failure takes back what f wrote and goes on to the caller.
void emSavepoint(db::Connection &conn, const std::function<void()> &f)
{
    // In PostgreSQL a failed statement aborts the whole transaction, and the savepoint lets a
    // failing f be undone while the transaction stays usable.
    conn.execute(QStringLiteral("SAVEPOINT nuvra_consulta_sefaz"));
    try {
        f();
    } catch (const std::exception &) {
        // Rolled back and then released, so the failed step leaves neither writes nor a savepoint
        // behind.
        conn.execute(QStringLiteral("ROLLBACK TO SAVEPOINT nuvra_consulta_sefaz"));
        conn.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_consulta_sefaz"));
        throw;
    }
    conn.execute(QStringLiteral("RELEASE SAVEPOINT nuvra_consulta_sefaz"));
}

// The check's verdicts as the window shows them: in the session's language
// (only shown; what is stored and what the run decides by is not these texts).
QString mostrado(const QString &texto)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction, and the untranslated source text
    // stays the lookup key.
    static const char *const textos[] = {
        QT_TRANSLATE_NOOP("RegistrySefaz", "HABILITADO"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "BLOQUEADO"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "ISENTO"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "NAO CONSULTADO"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "***ERRO NA CONSULTA A SEFAZ***"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "SIM"),
        QT_TRANSLATE_NOOP("RegistrySefaz", "NÃO"),
    };
    static const QHash<QString, const char *> porTexto = [] {
        QHash<QString, const char *> h;
        for (const char *t : textos)
            h.insert(QString::fromUtf8(t), t);
        return h;
    }();
    const char *t = porTexto.value(texto);
    // Texts not in the table, such as colours or client labels, are returned unchanged.
    return t ? Tr::tr(t) : texto;
}

// Said once per check, however many clients the silence cost.
QString avisoSemResposta(int clientes)
{
    // The single-client case has its own sentence instead of a plural with 1.
    if (clientes == 1)
        return Tr::tr("O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: "
                      "1 cliente ficou como NAO CONSULTADO.");
    return Tr::tr("O servidor de NF-e não respondeu e não foi consultado de novo nesta verificação: "
                  "%1 clientes ficaram como NAO CONSULTADO.")
        .arg(clientes);
}

} // namespace

frame::RowSet novoResultadoConsulta()
{
    // Column order matters: gravaDesfechos rewrites SITUACAO, BLOQUEADO and COR by positions 2, 3
    // and 4.
    return frame::RowSet({QStringLiteral("PEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("SITUACAO"),
                          QStringLiteral("BLOQUEADO"), QStringLiteral("COR")});
}

bool precisaConsultaSefaz(const frame::RowSet &pedidos, int row)
{
    // The same test as consultaClientesSefaz's precisa, looked up by field name for each call.
    return pedidos.value(row, QStringLiteral("CONSULTA_SEFAZ")).toDouble() > 0 &&
           pedidos.value(row, QStringLiteral("SELECIONADO")).toInt() == 1;
}

QString textoArquivoOcorrencia(const QString &xml)
{
    // Every line ending becomes CRLF, with exactly one final CRLF; for example "a\nb\n" becomes
    // "a\r\nb\r\n" and "a\rb" becomes "a\r\nb\r\n".
    QString text = xml;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

namespace {

// Writes the outcomes in one transaction, each table in one statement. When
// that fails, they are written again order by order, so that only the
// orders whose writes fail are listed as failed, and what such an order
// wrote before its failure stays. Then the blocked orders leave the
// selection and the unconsulted clients are counted.
void gravaDesfechos(QList<Escrita> &escritas, const QStringList &respostas, TF_SEFAZ &sefaz,
                    const std::function<void(int row)> &desmarca, frame::RowSet &resultado, ResumoConsulta &resumo,
                    QSet<double> &semResposta)
{
    // Rewrites a row already listed in resultado, with the verdict texts translated for display.
    const auto situacao = [&resultado](int linha, const QString &texto, const QString &bloqueado, const QString &cor) {
        resultado.setValue(linha, 2, mostrado(texto));
        resultado.setValue(linha, 3, mostrado(bloqueado));
        resultado.setValue(linha, 4, cor);
    };
    // Orders blocked before the check (grava false) are not written, but they still go through the
    // final loop so they leave the selection.
    QList<const Escrita *> gravar;
    for (const Escrita &e : std::as_const(escritas))
        if (e.grava)
            gravar << &e;
    QList<bool> falhou(escritas.size(), false);
    // Answers may need keeping even with no order to write, so either one opens the transaction.
    if (!gravar.isEmpty() || !sefaz.respostasAGuardar.isEmpty()) {
        db::Connection &conn = *db::Connection::byAlias(QStringLiteral("Data_Base"));
        db::Transaction transacao(conn);
        try {
            emSavepoint(conn, [&] {
                // Answers are kept first and the batch written after, inside one savepoint, so a
                // failure in either undoes both before the fallback starts.
                TF_SEFAZ::guardaRespostas(sefaz.respostasAGuardar);
                gravaLote(gravar, respostas);
            });
        } catch (const std::exception &) {
            // An answer that cannot be kept leaves its client unconsulted.
            QSet<QString> naoGuardadas;
            for (const TF_SEFAZ::Resposta &r : std::as_const(sefaz.respostasAGuardar)) {
                try {
                    emSavepoint(conn, [&] { TF_SEFAZ::guardaRespostas({r}); });
                } catch (const std::exception &) {
                    // The key is built as CNPJ, unit separator, UF, the same shape chave() gives
                    // orders, so the match below works.
                    naoGuardadas.insert(r.cnpj + u'\x1f' + r.uf);
                }
            }
            // Fallback: one savepoint per statement for each order, so one order's failure leaves
            // the other orders' writes in place.
            for (qsizetype i = 0; i < escritas.size(); ++i) {
                Escrita &e = escritas[i];
                if (!e.grava)
                    continue;
                if (e.consultado() && naoGuardadas.contains(e.chave)) {
                    // Its answer was not kept, so the order is rewritten as not consulted, its
                    // file reference is dropped and its listed row is updated to match.
                    e.resultado = TF_SEFAZ::NaoConsultado;
                    e.resposta = -1;
                    e.semResposta = false;
                    const Desfecho d = desfechoDe(e.resultado);
                    situacao(e.linha, d.situacao, QStringLiteral("NÃO"), d.cor);
                }
                const Desfecho d = desfechoDe(e.resultado);
                // A failure in any step skips this order's remaining steps, while the steps that
                // already succeeded stay written.
                try {
                    if (e.consultado())
                        emSavepoint(conn, [&] { gravaOcorrencias({&e}, respostas); });
                    if (e.consultado() && d.bloqueia)
                        emSavepoint(conn, [&] { gravaHistoricosBloqueio({e.codigoCliente}); });
                    emSavepoint(conn, [&] { gravaSituacoesPedido({e.pedido}, {d.situacaoSintegra}); });
                } catch (const std::exception &) {
                    falhou[i] = true;
                }
            }
        }
        // Committed after the fallback too, so whatever succeeded order by order is kept.
        transacao.commit();
    }
    // The answers are cleared whether or not they were kept, so a later check starts without them.
    sefaz.respostasAGuardar.clear();

    for (qsizetype i = 0; i < escritas.size(); ++i) {
        const Escrita &e = escritas[i];
        // A failed order is shown as an error and is neither counted nor unselected.
        if (falhou[i]) {
            situacao(e.linha, QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), QStringLiteral("NÃO"), QStringLiteral("Red"));
            continue;
        }
        // Only consulted orders whose final result is NaoConsultado count, and a client enters
        // naoConsultados once however many orders it has.
        if (e.consultado() && e.resultado == TF_SEFAZ::NaoConsultado) {
            if (!resumo.naoConsultados.contains(e.codigoCliente))
                resumo.naoConsultados << e.codigoCliente;
            if (e.semResposta)
                semResposta.insert(e.codigoCliente);
        }
        // Orders left out as already blocked and orders blocked by this check both leave the
        // selection.
        if (!e.grava || desfechoDe(e.resultado).bloqueia)
            desmarca(e.row);
    }
    escritas.clear();
}

} // namespace

ResumoConsulta consultaClientesSefaz(TF_SEFAZ &sefaz, const frame::RowSet &pedidos, const QList<int> &ordem,
                                     const std::function<void(int row)> &desmarca, frame::RowSet &resultado,
                                     frame::Messages &messages, frame::Progress &progress)
{
    // With no rows at all the check stops silently and writes nothing.
    if (ordem.isEmpty())
        throw frame::SilentAbort();
    // Missing columns are the caller's mistake: found before anything is written.
    const int fSelecionado = pedidos.requireField(QStringLiteral("SELECIONADO"));
    const int fConsulta = pedidos.requireField(QStringLiteral("CONSULTA_SEFAZ"));
    const int fPedido = pedidos.requireField(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int fCgc = pedidos.requireField(QStringLiteral("CGC"));
    const int fUf = pedidos.requireField(QStringLiteral("UF"));
    const int fTipoPessoa = pedidos.requireField(QStringLiteral("TIPO_PESSOA"));
    const int fEmpresa = pedidos.requireField(QStringLiteral("CODIGO_EMPRESA"));
    const int fCliente = pedidos.requireField(QStringLiteral("CODIGO_CLIENTE"));
    const int fRepresentante = pedidos.requireField(QStringLiteral("REPRESENTANTE"));
    // precisa: the row asks for a Sefaz check and is selected.
    const auto precisa = [&](int row) {
        return pedidos.value(row, fConsulta).toDouble() > 0 && pedidos.value(row, fSelecionado).toInt() == 1;
    };
    // The taxpayer key is CGC and UF joined by a unit separator, so the same CGC in two states is
    // consulted twice.
    const auto chave = [&](int row) -> QString {
        return pedidos.value(row, fCgc).toString() + u'\x1f' + pedidos.value(row, fUf).toString();
    };

    // The list may be older than the orders: one blocked since it was read
    // is not consulted (nor blocked) again, only left out.
    QSet<double> jaBloqueados;
    {
        // Only rows that would be consulted are checked against the database.
        QList<double> candidatos;
        for (int row : ordem)
            if (precisa(row))
                candidatos << pedidos.value(row, fPedido).toDouble();
        if (!candidatos.isEmpty()) {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select sequencial_pedido from nuvra_ven.pedido"
                                    " where sequencial_pedido = any (cast(:PEDIDOS as numeric[]))"
                                    "   and situacao_sintegra = 'B'"));
            q.bind(QStringLiteral("PEDIDOS"), db::numericArray(candidatos));
            q.exec();
            for (int r = 0; r < q.rowCount(); ++r)
                jaBloqueados.insert(q.value(r, 0).toDouble());
        }
    }
    // What the consults read, read once for every taxpayer to consult.
    {
        QList<std::pair<QString, QString>> contribuintes;
        QSet<QString> vistos;
        for (int row : ordem) {
            // Only legal entities ("J") not already blocked are prepared, and each key only once.
            if (!precisa(row) || pedidos.value(row, fTipoPessoa).toString() != u"J" ||
                jaBloqueados.contains(pedidos.value(row, fPedido).toDouble()) || vistos.contains(chave(row)))
                continue;
            vistos.insert(chave(row));
            contribuintes.append({pedidos.value(row, fCgc).toString(), pedidos.value(row, fUf).toString()});
        }
        // preparaLote gets the deduplicated taxpayers before any consult is made.
        sefaz.preparaLote(contribuintes);
    }

    // Each taxpayer is consulted once; its later orders take the same outcome.
    struct Consulta {
        // The first consult of a taxpayer, copied into each later Escrita with the same key.
        int resultado;
        int resposta;
        bool semResposta;
    };
    QHash<QString, Consulta> consultas;
    QStringList respostas;
    QList<Escrita> escritas;
    ResumoConsulta resumo;
    QSet<double> semResposta;
    // Progress counts every row of ordem, whether or not it is consulted.
    progress.setMaximum(int(ordem.size()));
    int posicao = 0;
    try {
        for (int row : ordem) {
            if (sefaz.cancelada())
                throw frame::SilentAbort();
            progress.setPosition(++posicao);
            if (!precisa(row)) {
                progress.paint();
                continue;
            }
            const double pedido = pedidos.value(row, fPedido).toDouble();
            const double codigoCliente = pedidos.value(row, fCliente).toDouble();
            // The client label is the code right-aligned in eight characters, a dash and the
            // representative; for example, 1234 and "REP" give "    1234-REP".
            const QString cliente = QString::asprintf("%8d", int(codigoCliente)) + u'-' +
                                    pedidos.value(row, fRepresentante).toString();
            const auto lista = [&](const QString &situacao, const QString &cor, const QString &bloqueado) {
                resultado.appendRow({pedido, cliente, mostrado(situacao), mostrado(bloqueado), cor});
                return resultado.rowCount() - 1;
            };
            progress.setLabel(Tr::tr("Consultando o Pedido... %1").arg(QString::number(pedido, 'f', 0)));
            progress.paint();
            // linha stays -1 until the row is listed, and an empty chave marks the order as not
            // consulted.
            Escrita e{row, -1, pedido, codigoCliente, pedidos.value(row, fCgc).toString(), QString()};
            // An order already blocked is listed as blocked but not consulted or written; grava
            // false makes gravaDesfechos only unselect it.
            if (jaBloqueados.contains(pedido)) {
                e.linha = lista(QStringLiteral("BLOQUEADO"), QStringLiteral("Red"), QStringLiteral("SIM"));
                e.grava = false;
                escritas << e;
                continue;
            }
            try {
                // Clients that are not legal entities are listed as enabled without a consult;
                // their empty chave keeps them out of occurrences and blocks.
                if (pedidos.value(row, fTipoPessoa).toString() != u"J") {
                    e.linha = lista(QStringLiteral("HABILITADO"), QStringLiteral("Green"), QStringLiteral("NÃO"));
                } else {
                    e.chave = chave(row);
                    auto feita = consultas.constFind(e.chave);
                    // The first order of a taxpayer consults the service, and later orders reuse
                    // the stored result, answer index and no-answer flag.
                    if (feita == consultas.cend()) {
                        const int r = sefaz.ConsultaCNPJ(e.cgc, pedidos.value(row, fUf).toString(),
                                                         pedidos.value(row, fEmpresa).toDouble());
                        // A cancel while waiting: the order stays as it was.
                        if (sefaz.cancelada())
                            throw frame::SilentAbort();
                        int resposta = -1;
                        // A non-empty answer XML is appended once and referred to by its index; an
                        // empty one gives -1.
                        if (!sefaz.XMLCadastro.XML.isEmpty()) {
                            resposta = int(respostas.size());
                            respostas << sefaz.XMLCadastro.XML;
                        }
                        feita = consultas.insert(e.chave, {r, resposta, sefaz.semResposta()});
                    }
                    e.resultado = feita->resultado;
                    e.resposta = feita->resposta;
                    e.semResposta = feita->semResposta;
                    const Desfecho d = desfechoDe(e.resultado);
                    e.linha = lista(d.situacao, d.cor, d.bloqueia ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
                }
                // Only orders that reach this point are written; a failed consult is listed but
                // has no Escrita.
                escritas << e;
            } catch (const frame::SilentAbort &) {
                throw;
            } catch (const std::exception &) {
                // The order is listed as failed.
                lista(QStringLiteral("***ERRO NA CONSULTA A SEFAZ***"), QStringLiteral("Red"), QStringLiteral("NÃO"));
            }
            progress.paint();
        }
        if (sefaz.cancelada()) // while the last row painted
            throw frame::SilentAbort();
    } catch (const frame::SilentAbort &) {
        // What was decided before the stop is written; the order being
        // consulted and those after it stay as they were.
        gravaDesfechos(escritas, respostas, sefaz, desmarca, resultado, resumo, semResposta);
        throw;
    }
    gravaDesfechos(escritas, respostas, sefaz, desmarca, resultado, resumo, semResposta);
    // Distinct clients without an answer are counted after the writes, so a client made
    // unconsulted because its answer could not be kept is not included.
    resumo.semResposta = int(semResposta.size());
    if (resumo.semResposta > 0)
        messages.warning(avisoSemResposta(resumo.semResposta));
    return resumo;
}

} // namespace nuvra::registry
