#pragma once

#include <QDate>
#include <QString>
#include <QUrl>
#include <memory>

namespace nuvra::net {
class ServiceClient;
}

namespace nuvra::frame {
class RowSet;
}

// Visilog's route web service: SOAP 1.1, document-literal, UTF-8.
namespace nuvra::frame {
class Progress;
}

namespace nuvra::planners {

// Settings of the deployment, read from the environment at each use:
//   NUVRA_VISILOG_URL        the service's address; a bare scheme and host
//                            get the service's own path
//   NUVRA_VISILOG_NAMESPACE  the binding's target namespace
//   NUVRA_VISILOG_TIMEOUT_S  seconds a call may take (60)
//   NUVRA_VISILOG_WSDL=1     take the address from the service description
struct VisilogServiceSettings {
    QUrl address;
    QString targetNamespace;
    int timeoutMs = 60000;
    bool useDescription = false;

    static VisilogServiceSettings fromEnvironment();
};

// "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx"
QString visilogServicePath();

// Carries the calls through the service client: the window keeps painting,
// user input waits; one time-out for each whole call; TLS peers verified;
// redirects not followed; answers past MaxAnswerBytes refused.
class VisilogTransport {
public:
    explicit VisilogTransport(const VisilogServiceSettings &settings = VisilogServiceSettings::fromEnvironment());
    ~VisilogTransport();
    VisilogTransport(const VisilogTransport &) = delete;
    VisilogTransport &operator=(const VisilogTransport &) = delete;

    static constexpr qint64 MaxAnswerBytes = 64 * 1024 * 1024;

    QUrl url;
    QString targetNamespace;
    int timeoutMs;
    // Given: the call says so on it, and the user can stop the call there
    // (its keepWaiting, as for any wait on something outside).
    frame::Progress *progress = nullptr;

    // The body of the answer; frame::Failure on a transport error or a
    // time-out, except that an answer carrying a body (a SOAP fault comes
    // with status 500) is handed back with ok false.
    struct Answer {
        QByteArray body;
        bool ok = true;
        QString error;
    };
    Answer post(const QByteArray &soapAction, const QByteArray &envelope);
    QByteArray get(const QUrl &from);

private:
    Answer exchange(const QUrl &to, const QByteArray *envelope, const QByteArray &soapAction);
    std::unique_ptr<net::ServiceClient> m_client;
};

// The port type. Every parameter and result is a string.
class VisiLog_Rotas_PRO_WSSoap {
public:
    virtual ~VisiLog_Rotas_PRO_WSSoap() = default;
    virtual QString getRotas(const QString &SeacAut, const QString &Lote, const QString &status,
                             const QString &codRota, const QString &date) = 0;
    virtual QString deletePedidosLote(const QString &SeacAut, const QString &Lote, const QString &Justificativa) = 0;
    virtual QString getRotasPer(const QString &SeacAut, const QString &Lote, const QString &status,
                                const QString &codRota, const QString &dateI, const QString &dateF) = 0;
};

// With usaDescricao the transport's address and namespace come from the
// service description (at endereco, else the address setting with "?wsdl"),
// service VisiLog_Rotas_PRO_WS, port VisiLog_Rotas_PRO_WSSoap; without it
// the address is endereco, else the setting. The interface owns the
// transport (a new one when none is given). frame::Failure when the
// description cannot be read or lacks the port.
std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> criaServicoRotasVisilog(bool usaDescricao = false,
                                                                 const QString &endereco = {},
                                                                 std::unique_ptr<VisilogTransport> transporte = {});

// SeacAut: [{"AUT_CONTA":212,"AUT_LOCAL":"001","AUT_SENHA":senha,"AUT_USUARIO":usuario}]
QString documentoCredencialVisilog(const QString &usuario, const QString &senha);

// The routes of the period as JSON text ("[]" when there are none), for the
// credentials of the parameters row (USUARIO_WS_VISILOG, SENHA_WS_VISILOG).
// An answer starting with "T" loses its first two characters; any other is
// returned as it came. A SOAP fault or a transport failure throws
// frame::Failure with its reason, never with the password.
// With a progress the wait shows "Consultando as rotas do Visilog..." and
// can be stopped (frame::Failure saying so).
QString consultaRotasVisilog(const frame::RowSet &parametros, const QDate &dataInicial, const QDate &dataFinal,
                             frame::Progress *progress = nullptr);

} // namespace nuvra::planners
