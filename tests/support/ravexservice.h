#pragma once

#include "fakeservice.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace nuvra::test {

// Ravex's REST service on 127.0.0.1, as far as the sends go: the OAuth 2
// token (password grant, form-encoded), the send resources under /api, the
// carrier lookup by CNPJ/CPF, and the JSON logins of PathFind and Trafegus.
// Every request is checked against what the service expects (method,
// content type, bearer token, the body's keys in order and their JSON types);
// what breaks it is answered 400 and kept in problems().
class RavexService {
public:
    RavexService();

    FakeService http;

    QString usuario = QStringLiteral("nuvra.integracao");
    QString senha = QStringLiteral("demo-ravex");
    // Answering time of every request; sleeps only with http.sleeps.
    int delayMs = 0;

    // Carriers Ravex knows: CNPJ/CPF as sent -> id.
    QHash<QString, QString> transportadoras;

    // A route Ravex planned, as the route list and the route's orders give it.
    struct Parada {
        QJsonValue numero;
        QJsonValue ordem;       // null: Ravex left the loading order open
        bool semOrdem = false;  // "ordemCarregamento" left out
    };
    struct Rota {
        QString id;
        QJsonValue distancia;   // "distanciaAjustadaemMetros"
        QString placa;          // "veiculo"."Placa"
        QList<Parada> paradas;
    };
    // Served as they stand, whatever the period. Empty: every GET of the
    // route list plans one route of the orders sent since the last one, on
    // the plate of the last vehicle sent (else placaPadrao), so the demo runs
    // the whole loop.
    QList<Rota> rotas;
    QString placaPadrao;

    // Seen before the service's own answer: a scripted one for a request
    // of that kind ("token", "produtos", "itens"...), or none.
    using Script = std::function<std::optional<FakeAnswer>(const QString &kind, const FakeRequest &request)>;
    Script script;

    bool start(quint16 port = 0);
    QString url() const { return http.url(); }

    // A token the service accepts, as its token resource would give.
    QString newToken();
    bool accepts(const QString &token) const;

    // What came in, in order: "token", "grupos-referencia", "pontos-referencia",
    // "produtos", "pedidos", "itens", "tipos-veiculo", "transportadoras",
    // "veiculos", "rotas", "rota-pedidos", "login", or "?".
    static QString kindOf(const FakeRequest &request);
    QStringList kinds() const;
    QList<FakeRequest> requestsOf(const QString &kind) const;
    QStringList problems() const;
    void clear();

    // The keys of a flat JSON object in document order, each "key:type"
    // (type "string", "bool", "number", "null", "object", "array"); empty
    // when the text is no JSON object.
    static QStringList keysInOrder(const QByteArray &json);

private:
    FakeAnswer answer(const FakeRequest &request);
    FakeAnswer refuse(const QString &why);
    FakeAnswer rotasDoPeriodo(const FakeRequest &request);
    FakeAnswer pedidosDaRota(const QString &id);
    int m_next = 0;
    QStringList m_problems;
    // What the demo's planning takes: orders and plates as sent.
    QList<QJsonValue> m_pedidosEnviados;
    qsizetype m_planejados = 0;
    QString m_ultimaPlaca;
    QList<Rota> m_planejadas;
};

} // namespace nuvra::test
