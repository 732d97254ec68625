#pragma once

#include "fakeservice.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>

namespace nuvra::test {

using EdocRequest = FakeRequest;

struct EdocAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/xml; charset=utf-8";
    int delayMs = 0;
    bool never = false; // keeps the connection open without a word
    bool hangUp = false; // closes the connection without a word
    int trickleMs = 0;  // sends the answer in ten pieces, this far apart
};

// One registration in the stand-in registry. Texts are XML text as the
// registry writes it (entities stay as given); an empty field is left out.
struct Registro {
    QString ie, cnpj, uf, cSit = QStringLiteral("1"), xNome, xFant, xRegApur = QStringLiteral("NORMAL - REGIME PERIÓDICO DE APURAÇÃO"),
                          cnae = QStringLiteral("4639701");
    bool ender = true;
    QString xLgr, nro, xCpl, xBairro, cMun, xMun, cep;
};

// The company's electronic-document server: answers the registry consult
// (GET /ManagerAPIWeb/nfe/conscad) as the real one does, with SEFAZ's
// retConsCad, after checking the credentials, the headers and every query
// value. A registry layer over FakeService: plain HTTP or TLS; usable from
// another thread (moveToThread, then start through a queued call).
class EdocServer : public QObject {
    Q_OBJECT
public:
    explicit EdocServer(QObject *parent = nullptr);
    ~EdocServer() override;

    // What the server is configured with.
    QString usuario = QStringLiteral("edoc");
    QString senha = QStringLiteral("s3nh@ Segr&da:+/%");
    QString grupo = QStringLiteral("NUVRA");
    QString cnpjEmpresa;
    int delayMs = 0;
    // Waits by sleeping, which is exact; only for a server in a thread of its own.
    bool sleeps = false;

    // The registry: registrations per CNPJ (digits) and state.
    void registra(const QString &cnpj, const QString &uf, const QList<Registro> &registros);
    // A fixed answer for one CNPJ and state, instead of the registry's.
    void respondeCom(const QString &cnpj, const QString &uf, const EdocAnswer &answer);
    // Replaces every answer.
    void setHandler(std::function<EdocAnswer(const EdocRequest &)> handler);

    void useTls(const QSslCertificate &certificate, const QSslKey &key) { m_service->useTls(certificate, key); }
    Q_INVOKABLE bool start();
    quint16 port() const { return m_service->port(); }

    int requestCount() const { return m_service->requestCount(); }
    QList<EdocRequest> requests() const { return m_service->requests(); }
    void clearRequests() { m_service->clearRequests(); }

    static QByteArray retConsCad(const QString &uf, const QString &cnpj, const QList<Registro> &registros);

private:
    EdocAnswer answer(const EdocRequest &request) const;
    static QString key(const QString &cnpj, const QString &uf);

    FakeService *m_service;
    mutable QRecursiveMutex m_lock;
    QHash<QString, QList<Registro>> m_registry;
    QHash<QString, EdocAnswer> m_fixed;
    std::function<EdocAnswer(const EdocRequest &)> m_handler;
};

} // namespace nuvra::test
