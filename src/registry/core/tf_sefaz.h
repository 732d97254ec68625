#pragma once

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <memory>
#include <optional>

namespace nuvra::net {
class ServiceClient;
}
namespace nuvra::db {
class Query;
}

namespace nuvra::registry {

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// The registration read from one registry answer.
struct TXMLCadastro {
    QString XML;
    QString SituacaoRetorno;
    QString MotivoRetorno;
    QString SituacaoCadastro;
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;

    void clear() { *this = TXMLCadastro(); }
};

// Consults a taxpayer at the state registry (SEFAZ) through the company's
// electronic-document server, with a one-day cache of answers in the host.
// Runs on the UI thread: the request waits in a local event loop. The
// caller's window is modal, so the input that loop lets through is that
// window's own (its cancel).
// One object serves one check: once the server has failed to answer, later
// consults that the cache cannot answer are not sent.
class TF_SEFAZ {
public:
    // Results of ConsultaCNPJ.
    static constexpr int Habilitado = 0;
    static constexpr int NaoHabilitado = 1;
    // The registry answered about the taxpayer: not registered in the state.
    static constexpr int SemCadastro = -1;
    // Nothing is known about the taxpayer: no settings, no answer, an error
    // answer, a status that is no registry answer about it (service down,
    // request rejected...), or a several-registrations answer that lists none.
    static constexpr int NaoConsultado = -2;

    static constexpr int DefaultReadTimeoutMs = 12000;

    TF_SEFAZ();
    ~TF_SEFAZ();
    TF_SEFAZ(const TF_SEFAZ &) = delete;
    TF_SEFAZ &operator=(const TF_SEFAZ &) = delete;

    // Never throws: every failure ends as NaoConsultado with its reason in
    // XMLCadastro.MotivoRetorno. CodigoEmpresa is not used: the settings are
    // those of the session's company.
    int ConsultaCNPJ(const QString &CNPJ, const QString &UF, double CodigoEmpresa);

    // Text between the first "<tag>" and the first "</tag>"; empty when either is missing.
    static QString GetValueTag(const QString &sTag, const QString &sXML);
    static bool FindString(const QString &sSubString, const QString &sString);
    QString NomeDocumento() const;

    TXMLCadastro XMLCadastro;
    TTipoDocumentoConsulta TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;

    // One deadline for a whole exchange: connecting, sending and the answer.
    // NUVRA_EDOC_TIMEOUT_S (seconds) sets it when the object is created.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }
    // Authorities trusted for the server besides the system's. The file named
    // by NUVRA_EDOC_CA_FILE (PEM) is added when the object is created.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

    // Stops the request in flight; it and every later consult end as
    // NaoConsultado without a request.
    void cancela();
    bool cancelada() const { return m_cancelada; }

    // For a check of many clients: the settings, the stored answers and the
    // clients' own state registrations of these taxpayers (CNPJ, UF) are read
    // at once, and their consults read no more; the answers they get to keep
    // for a day wait in respostasAGuardar for the caller's writing. A failed
    // read leaves each consult to read for itself.
    void preparaLote(const QList<std::pair<QString, QString>> &contribuintes);
    struct Resposta {
        QString cnpj;
        QString uf;
        QString xml;
    };
    QList<Resposta> respostasAGuardar;
    // Keeps the answers for a day, in one statement: what was stored for
    // these taxpayers and what is older than the day before yesterday goes.
    static void guardaRespostas(const QList<Resposta> &respostas);
    // The last consult got no answer: the server did not answer it, or had
    // already failed to answer one and was not asked again.
    bool semResposta() const { return m_semResposta; }

private:
    // Fills cadastro from the server's answer (or the cache); false when no
    // answer was obtained, with the reason in MotivoRetorno.
    bool ExecutaConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &cadastro);
    QString fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers, const QString &user,
                  const QString &password);

    struct Parametros {
        QString base;
        QString grupo;
        QString cnpjEmpresa;
        QString usuario;
        QString senha;
    };
    static Parametros parametrosDe(const db::Query &settings);
    static QString chave(const QString &cnpj, const QString &uf) { return cnpj + u'\x1f' + uf; }

    std::unique_ptr<net::ServiceClient> m_client;
    // Read by preparaLote: whether it ran, the settings (none: not configured),
    // the stored answers per taxpayer (newest first) and the own registrations per CNPJ.
    bool m_lote = false;
    std::optional<Parametros> m_parametrosLote;
    QHash<QString, QStringList> m_guardadasLote;
    QHash<QString, QString> m_inscricaoLote;
    int m_readTimeoutMs = DefaultReadTimeoutMs;
    QList<QSslCertificate> m_extraCas;
    QString m_caProblem;
    bool m_cancelada = false;
    bool m_servidorCalado = false; // failed to answer once: not asked again
    bool m_semResposta = false;
};

// Decodes HTML character references (named, decimal and hexadecimal); an
// unknown name stays as written.
QString decodeHtmlEntities(const QString &text);

} // namespace nuvra::registry
