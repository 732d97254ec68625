#pragma once

#include "frame/core/errors.h"

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

namespace nuvra::db {
class Connection;
}
namespace nuvra::frame {
class Progress;
}
namespace nuvra::net {
class ServiceClient;
struct Request;
struct Result;
}

// The integration APIs of trip monitoring and routing (Ravex, PathFind,
// Trafegus): the company's API, its checks, authentication with the shared
// token cache, the one way a resource is called, and the two logs (the lines
// the user reads and nuvra_mat.integracao_log). QtCore and QtNetwork only:
// the integration window shows the lines, the command line prints them.
namespace nuvra::planners::ravex {

enum class LogColour { Black, Green, Red, Highlight };

// Where the progress lines go; the window appends and repaints.
class LogLines {
public:
    virtual ~LogLines() = default;
    virtual void exibirLog(const QString &texto, LogColour cor) = 0;
};

// The value of the first key named value (trimmed, any case) in document
// order, depth first; the first element only of an array. Empty when the text
// is no JSON object, when a walked array is empty or does not start with an
// object, or when nothing matches.
QString getCamposJsonString(const QString &json, const QString &value);

// Raw texts of a valid JSON text, in its own order: the value of an object's
// first member named key (empty when none), and an array's elements.
QString membroJson(const QString &json, const QString &key);
QStringList elementosJson(const QString &json);

// Kinds of call of a log row: 0 "INCLUSÃO" ... 4 "PATCH".
QString tipoChamada(int tipo);
// The log row's band for a status: "Integração Concluida"...
QString situacaoIntegracao(int status);
// Numbers in lines and keys: the shortest decimal form ("12", "2.5").
QString numeroTexto(double n);
// A field's text as a body sends it: numbers in the shortest form with the
// workstation's decimal separator (the desktop's fields did so), no text
// for null.
QString textoCampo(const QVariant &v);

// A row of the resource lookup (Q_ParametrosIntegracao).
struct RecursoApi {
    bool existe = false;
    int idIntegracaoApi = 0;
    double idIntegracaoRecurso = 0;
    QString integracao;
    QString operador;
    QVariant usuario; // null stays null: a missing login
    QVariant senha;
    QVariant token;
    QString nomeRecurso; // upper-cased
    QString recurso;     // url followed by the stored procedure
    QString dataInicial;
};

// One body value: a JSON string, or a JSON boolean.
struct CampoJson {
    QString nome;
    QVariant valor; // bool: a JSON boolean; anything else its text as a string
};
using CorpoJson = QList<CampoJson>;
QByteArray textoJson(const CorpoJson &corpo);

// A text both kept in integracao_log and shown: the row keeps the Portuguese
// every workstation reads, the line is in the session's language.
struct TextoDuplo {
    QString guardado;
    QString mostrado;
    template <typename... T>
    TextoDuplo arg(const T &...a) const
    {
        return {guardado.arg(a...), mostrado.arg(a...)};
    }
};
// fonte is marked QT_TRANSLATE_NOOP("PlannersRavex", ...).
TextoDuplo textoDuplo(const char *fonte);

// A failure of a flow that reaches the handler: its row keeps the
// Portuguese text, the user reads the translation.
class FalhaRavex : public frame::Failure {
public:
    explicit FalhaRavex(const TextoDuplo &texto) : frame::Failure(texto.mostrado), m_guardado(texto.guardado) {}
    QString guardado() const { return m_guardado; }

private:
    QString m_guardado;
};

class IntegracaoApi {
public:
    // Reads the company's parameters row and picks its API (by the
    // integration layout: "P", "T", "X"). progress, when given, is painted
    // while a call waits and can stop it (keepWaiting false).
    IntegracaoApi(db::Connection &session, int codigoEmpresa, LogLines &log, frame::Progress *progress = nullptr);
    ~IntegracaoApi();
    IntegracaoApi(const IntegracaoApi &) = delete;
    IntegracaoApi &operator=(const IntegracaoApi &) = delete;

    // State of the last call, as the failure's log row takes it.
    int vCodigoEmpresa = 0;
    int vIdApi = 0;
    int vStatusCode = 0;
    QString vJsonEnvio;
    QString vJsonRetorno;
    QString vIdentificador;
    QString accessToken;
    double vSequencialRomaneio = 0;

    QString layoutIntegracao() const { return m_layout; }
    // A column of the parameters row (null when the company has none).
    QVariant parametro(const QString &coluna) const;

    bool ValidaParametrizacao(const QString &AIntegracao, int AIdAPI);
    bool Autenticacao(const QString &ARecurso, int AIdAPI);
    void exibirLog(const QString &texto, LogColour cor);
    // Ravex's identifier into a record: tabela and coluna are the code's
    // own names, never input.
    struct Gravacao {
        QString tabela;
        QString coluna;
        QVariant valor;
        QString id; // empty stays null: not sent
    };
    // With gravacao, the identifier is stored by the same statement: both
    // or neither.
    void gravarLogIntegracao(const QString &recurso, int tipo, const QString &descricao, const QString &retorno,
                             const QString &envio, const QString &chave, int status, int idApi,
                             const Gravacao *gravacao = nullptr);
    double Sequence(const QString &ANome_Sequence);

    // Q_ParametrosIntegracao for (AIdAPI, resource); the last one opened is
    // the one the handler's failure row names.
    RecursoApi abreRecurso(const QString &nomeRecurso, int idApi);

    // One resource call up to its answer: the progress line, the resource's
    // checks (a missing login or resource: red line and SilentAbort), the
    // address with its substitutions, the body, the exchange.
    struct Chamada {
        QString progresso;
        QString recurso;
        QByteArray metodo = "POST";
        CorpoJson corpo;                              // GET sends "{}"
        QList<std::pair<QString, QString>> trocas;    // ":id_pedido" -> value, every occurrence
        QString acrescimo;                            // appended to the address
        QString consulta;                             // a query the code built, appended as it stands
    };
    struct Resposta {
        int status = 0;     // 0 when nothing came back
        QString conteudo;   // the answer, or what went wrong when none came
        QString mostrado;   // what went wrong, in the session's language; empty for an answer
        QString texto() const { return mostrado.isEmpty() ? conteudo : mostrado; }
        QString corpo;      // the body sent
        bool erro = false;  // nothing usable came: no answer, a 5xx, not a JSON object
        bool sucesso = false; // 200 and "success" "true"
    };
    Resposta chamaRecurso(const Chamada &chamada, int idApi);

    // The standard ending of a send: on success the identifier stored with
    // the log row (a statement that fails makes it a failure), then the green
    // line; otherwise the failure state and red line. Returns whether it
    // succeeded; abortaNaFalha raises SilentAbort.
    struct Desfecho {
        QString linhaVerde;           // none when empty
        QString descricao;            // of the log row
        QString chave;                // of the log row
        QString pendente;
        QString falha;                // the red line, %1 the answer or the error
        bool abortaNaFalha = false;
    };
    bool conclui(const Chamada &chamada, const Resposta &resposta, int idApi, const Desfecho &desfecho,
                 const Gravacao &gravacao);
    // The failure state and its red line (no abort).
    void falha(const Resposta &resposta, const QString &pendente, const QString &mensagem);

    // A window handler's frame around a flow: clears the state, runs it with
    // the layout and the API, and turns what escapes into a black line and a
    // log row of the last resource opened.
    void executa(const std::function<void(const QString &layout, int idApi)> &fluxo);

    // The texts a line or log row may carry: passwords and tokens removed.
    QString semSegredos(const QString &texto) const;

    db::Connection &session() { return m_session; }

private:
    void guardaSegredos(const RecursoApi &r);
    void pendencia(const QString &identificador, const QString &mensagem);

    db::Connection &m_session;
    LogLines &m_log;
    frame::Progress *m_progress;
    QString m_layout;
    QStringList m_colunas;
    QVariantList m_parametros;
    std::unique_ptr<net::ServiceClient> m_client;
    net::Result troca(const net::Request &request, const QString &integracao, const QString &rotulo);
    // Basic credentials of layout "T"; otherwise the bearer token.
    bool m_basic = false;
    QString m_usuario;
    QString m_senha;
    bool m_abriuRecurso = false;
    RecursoApi m_ultimoRecurso;
    // The rows of the resources called in this run, by upper-cased name and
    // API: a send of 200 orders looks each up once, not a thousand times.
    // The pointer is kept as this run writes it.
    QHash<QString, RecursoApi> m_recursos;
    QStringList m_segredos;
};

} // namespace nuvra::planners::ravex
