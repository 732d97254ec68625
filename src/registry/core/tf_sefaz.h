#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <memory>

class QNetworkAccessManager;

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
// Runs on the UI thread: the request waits in a local event loop that lets
// windows paint but holds user input back.
class TF_SEFAZ {
public:
    // Results of ConsultaCNPJ.
    static constexpr int Habilitado = 0;
    static constexpr int NaoHabilitado = 1;
    // The registry answered without a usable registration.
    static constexpr int SemCadastro = -1;
    // No answer at all (no settings, network, server or database failure),
    // or a several-registrations answer that lists none: nothing is known.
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

    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }
    // Authorities trusted for the server besides the system's. The file named
    // by NUVRA_EDOC_CA_FILE (PEM) is added when the object is created.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

private:
    // Fills cadastro from the server's answer (or the cache); false when no
    // answer was obtained, with the reason in MotivoRetorno.
    bool ExecutaConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &cadastro);
    QString fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers);

    std::unique_ptr<QNetworkAccessManager> m_http;
    int m_readTimeoutMs = DefaultReadTimeoutMs;
    QList<QSslCertificate> m_extraCas;
    QString m_caProblem;
};

// Decodes HTML character references (named, decimal and hexadecimal); an
// unknown name stays as written.
QString decodeHtmlEntities(const QString &text);

} // namespace nuvra::registry
