/*
 * Tests the registry consult in TF_SEFAZ against a local fake HTTP server (EdocServer) and a
 * scratch database. The tests check how each answer becomes a result code and registration fields,
 * how the request is built, which answers the nuvra.cache_cadastro table keeps and for how long,
 * and how network, TLS, credential and database failures are reported. initTestCase opens the
 * session, selects company 1, inserts the consulted client and starts the server. Before every
 * test, init points company 1's settings back at that server, empties the cache and clears the
 * server's recorded requests and canned answers, so rows do not see each other's state.
 */
#include "registry/core/tf_sefaz.h"

#include "db/connection.h"
#include "db/query.h"
#include "edocserver.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslKey>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace nuvra;
using registry::TF_SEFAZ;
using registry::TXMLCadastro;
using test::EdocAnswer;
using test::EdocServer;
using test::Registro;

// QFETCH and addColumn need EdocAnswer registered as a metatype before it can be a data column in
// answers_data.
Q_DECLARE_METATYPE(EdocAnswer)

namespace {

// The client the consults ask about, with its own state registration.
const QString ClienteCnpj = QStringLiteral("11.222.333/0001-81");
const QString ClienteIe = QStringLiteral("110042490114");
// Given to the server as its cnpjEmpresa. request() expects this value, still formatted, both as
// the cnpj query value and as the cnpj header.
const QString EmpresaCnpj = QStringLiteral("12.345.678/0001-95"); // company 1

// Lets data rows name TXMLCadastro fields as strings, so each row can list only the fields it
// cares about.
QString field(const TXMLCadastro &c, const QString &name)
{
    // Built once on first call. Each entry maps a name to a pointer-to-member, so one lookup
    // serves every QString field.
    static const QHash<QString, QString TXMLCadastro::*> members = {
        {QStringLiteral("XML"), &TXMLCadastro::XML},
        {QStringLiteral("SituacaoRetorno"), &TXMLCadastro::SituacaoRetorno},
        {QStringLiteral("MotivoRetorno"), &TXMLCadastro::MotivoRetorno},
        {QStringLiteral("SituacaoCadastro"), &TXMLCadastro::SituacaoCadastro},
        {QStringLiteral("Nome"), &TXMLCadastro::Nome},
        {QStringLiteral("Fantasia"), &TXMLCadastro::Fantasia},
        {QStringLiteral("CNPJ"), &TXMLCadastro::CNPJ},
        {QStringLiteral("IE"), &TXMLCadastro::IE},
        {QStringLiteral("Endereco"), &TXMLCadastro::Endereco},
        {QStringLiteral("Numero"), &TXMLCadastro::Numero},
        {QStringLiteral("Bairro"), &TXMLCadastro::Bairro},
        {QStringLiteral("Cidade"), &TXMLCadastro::Cidade},
        {QStringLiteral("CEP"), &TXMLCadastro::CEP},
        {QStringLiteral("UF"), &TXMLCadastro::UF},
        {QStringLiteral("RegimeApuracao"), &TXMLCadastro::RegimeApuracao},
        {QStringLiteral("CNAE"), &TXMLCadastro::CNAE}};
    // A misspelt name in a data row aborts the run instead of comparing an empty string and
    // passing by accident.
    if (!members.contains(name))
        qFatal("no field %s", qPrintable(name));
    // Reads the chosen member from c through the pointer-to-member.
    return c.*members.value(name);
}

// Builds a well-formed answer for the client's unformatted CNPJ from the given registrations.
// Status and content type stay at EdocAnswer's defaults. With an empty list the tests expect
// status 259 and SemCadastro.
EdocAnswer registryAnswer(const QList<Registro> &registros, const QString &uf = QStringLiteral("SP"))
{
    EdocAnswer a;
    a.body = EdocServer::retConsCad(uf, QStringLiteral("11222333000181"), registros);
    return a;
}

// For bodies retConsCad cannot produce: exception texts, bare statuses, HTML, other charsets and
// HTTP errors. Defaults to 200 with UTF-8 XML.
EdocAnswer rawAnswer(const QByteArray &body, int status = 200, const QByteArray &contentType = "application/xml; charset=utf-8")
{
    EdocAnswer a;
    a.body = body;
    a.status = status;
    a.contentType = contentType;
    return a;
}

// One SP registration with a complete address. Rows change single fields from here, so every field
// a row does not touch has a known value, such as CEP 01310100 and city SAO PAULO.
Registro registro(const QString &ie, const QString &cSit, const QString &nome)
{
    Registro r;
    r.ie = ie;
    r.cnpj = QStringLiteral("11222333000181");
    r.uf = QStringLiteral("SP");
    r.cSit = cSit;
    r.xNome = nome;
    r.xLgr = QStringLiteral("RUA DAS FLORES");
    r.nro = QStringLiteral("10");
    r.xBairro = QStringLiteral("CENTRO");
    r.cMun = QStringLiteral("3550308");
    r.xMun = QStringLiteral("SAO PAULO");
    r.cep = QStringLiteral("01310100");
    return r;
}

} // namespace

// Shares one database, connection, server and certificate directory across all test functions.
// Only init's resets keep the rows apart.
class TestSefaz : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_db;
    // Attached to the test database session in initTestCase. sql, scalar and cacheRows all run
    // through it.
    std::unique_ptr<db::Connection> m_conn;
    // Lives for the whole run. settings() writes its port and credentials into the company's
    // parameters, and tests that swap servers must point them back.
    EdocServer m_server;
    // Holds the generated certificates. secureServer reuses a set made by an earlier row with the
    // same names.
    QTemporaryDir m_certs;

    // Runs a statement with named binds and discards any result. Used for setup, where a failure
    // shows up in the later comparisons.
    void sql(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        db::Query q(*m_conn, text);
        for (const auto &[name, value] : binds)
            q.bind(name, value);
        q.exec();
    }
    QVariant scalar(const QString &text, const QList<std::pair<QString, QVariant>> &binds = {})
    {
        return db::Query::scalar(*m_conn, text, binds);
    }
    // Writes the server address and m_server's current grupo, usuario and senha into company 1's
    // NFe parameters, which the consult reads. request() changes m_server.grupo first, so the
    // value it writes is the one under test.
    void settings(const QString &host, int port)
    {
        sql(QStringLiteral("update nuvra_nfe.parametros set edoc_host = :h, edoc_porta = :p, edoc_grupo = :g,"
                           " edoc_usuario = :u, edoc_senha = :s where codigo_empresa = 1"),
            {{QStringLiteral("h"), host},
             {QStringLiteral("p"), port},
             {QStringLiteral("g"), m_server.grupo},
             {QStringLiteral("u"), m_server.usuario},
             {QStringLiteral("s"), m_server.senha}});
    }
    // Counts cache rows for one CNPJ and state. cacheWithinOneDay relies on this staying at 1,
    // which shows that a refreshed answer replaces its row instead of adding one.
    int cacheRows(const QString &cnpj, const QString &uf)
    {
        return scalar(QStringLiteral("select count(*) from nuvra.cache_cadastro where cnpj = :c and uf = :u"),
                      {{QStringLiteral("c"), cnpj}, {QStringLiteral("u"), uf}})
            .toInt();
    }

private Q_SLOTS:
    // The company is selected before the client is inserted and before any consult, so both run as
    // company 1. The server needs its cnpjEmpresa before start().
    void initTestCase()
    {
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("sefaz"));
        m_conn = std::make_unique<db::Connection>(QStringLiteral("Data_Base"));
        m_conn->attach(m_db->openSession());
        sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
        sql(QStringLiteral("insert into nuvra_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa,"
                           " inscricao_estadual, uf) values (990001, 'CLIENTE DA CONSULTA', :c, 'J', '110.042.490.114', 'SP')"),
            {{QStringLiteral("c"), ClienteCnpj}});
        m_server.cnpjEmpresa = EmpresaCnpj;
        QVERIFY(m_server.start());
        QVERIFY(m_certs.isValid());
    }
    // Releases the connection before the database it is attached to.
    void cleanupTestCase()
    {
        m_conn.reset();
        m_db.reset();
    }
    // Runs before every test. Tests point the settings at other servers, fill the cache and
    // install answers. Registering the client with no registrations makes the default answer "not
    // a taxpayer" (259). The CA variable is cleared so secureServer rows cannot affect later
    // tests.
    void init()
    {
        settings(QStringLiteral("127.0.0.1"), m_server.port());
        sql(QStringLiteral("delete from nuvra.cache_cadastro"));
        m_server.clearRequests();
        m_server.setHandler({});
        m_server.registra(ClienteCnpj, QStringLiteral("SP"), {});
        qunsetenv("NUVRA_EDOC_CA_FILE");
    }

    // GetValueTag returns the raw text between the first "<tag>" and the first "</tag>" after it.
    // Only the exact, case-sensitive opening without attributes or prefix counts. A missing
    // opening, a missing closing, or a closing only before the opening gives an empty string. With
    // nesting the inner end wins, so "<infCad><x/></infCad>..." yields "<x/>" with its markup
    // kept.
    void valueTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("value");
        QTest::newRow("first of several") << "IE" << "<a><IE>1</IE><IE>2</IE></a>" << "1";
        QTest::newRow("no opening") << "IE" << "<a>1</IE></a>" << "";
        QTest::newRow("no closing") << "IE" << "<a><IE>1</a>" << "";
        QTest::newRow("closing first") << "IE" << "</IE><IE>1" << "";
        QTest::newRow("attributes are another tag") << "cStat" << "<cStat v=\"1\">111</cStat>" << "";
        QTest::newRow("prefix is another tag") << "cStat" << "<nfe:cStat>111</nfe:cStat>" << "";
        QTest::newRow("case counts") << "cstat" << "<cStat>111</cStat>" << "";
        QTest::newRow("nested: the inner end closes") << "infCad" << "<infCad><x/></infCad><infCad>2</infCad>" << "<x/>";
        QTest::newRow("empty element") << "xFant" << "<xFant></xFant>" << "";
    }
    void valueTags()
    {
        QFETCH(QString, tag);
        QFETCH(QString, xml);
        QFETCH(QString, value);
        QCOMPARE(TF_SEFAZ::GetValueTag(tag, xml), value);
    }

    // decodeHtmlEntities handles named entities, including accented letters, and decimal or hex
    // references with x or X, in a single pass, so "&amp;amp;" leaves "&amp;". Unknown names,
    // empty or malformed references, &#0; and a bare & are kept as written.
    void entities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("named") << "M &amp; M A&ccedil;&Uacute;CAR &lt;1&gt; &quot;x&quot; &apos;" << "M & M AçÚCAR <1> \"x\" '";
        QTest::newRow("numeric") << "COM&#201;RCIO S&#xC3;O &#X00E7;" << "COMÉRCIO SÃO ç";
        QTest::newRow("decoded once") << "&amp;amp;" << "&amp;";
        QTest::newRow("unknown and bare stay") << "A & B &naoexiste; &#; &#xZZ; &#0; &" << "A & B &naoexiste; &#; &#xZZ; &#0; &";
        // Code point 128512 lies above U+FFFF. The expected value is its 4-byte UTF-8 form, which
        // QString holds as a surrogate pair.
        QTest::newRow("beyond the BMP") << "&#128512;" << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void entities()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(registry::decodeHtmlEntities(text), decoded);
    }

    // NomeDocumento follows TipoDocumento. A CNPJ consult resets the type to CNPJ whatever it was,
    // and the consult's own result is ignored here.
    void documentKind()
    {
        TF_SEFAZ sefaz;
        sefaz.TipoDocumento = registry::TTipoDocumentoConsulta::tdCPF;
        QCOMPARE(sefaz.NomeDocumento(), QStringLiteral("CPF"));
        sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1);
        QCOMPARE(sefaz.NomeDocumento(), QStringLiteral("CNPJ"));
        // FindString matches case-sensitively: "Exception" does not match "EXCEPTION".
        QVERIFY(TF_SEFAZ::FindString(QStringLiteral("EXCEPTION"), QStringLiteral("x EXCEPTION y")));
        QVERIFY(!TF_SEFAZ::FindString(QStringLiteral("EXCEPTION"), QStringLiteral("x Exception y")));
    }

    // How an answer becomes a result and a registration.
    void answers_data()
    {
        QTest::addColumn<EdocAnswer>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QVariantMap>("fields");

        // Every text field carries entities, and the CEP is punctuated. The expected fields are
        // decoded, the complement is joined to the street as "street, complement", and
        // "01.310-100" becomes "01310-100" with the dots dropped and the dash kept. RegimeApuracao
        // and CNAE come from what retConsCad fills in, since registro sets neither.
        Registro full = registro(ClienteIe, QStringLiteral("1"), QStringLiteral("M &amp; M COM&#201;RCIO DE ALIMENTOS LTDA"));
        full.xFant = QStringLiteral("M&amp;M");
        full.xLgr = QStringLiteral("AVENIDA S&Atilde;O JO&Atilde;O");
        full.nro = QStringLiteral("1500");
        full.xCpl = QStringLiteral("SALA 5 &amp; 6");
        full.xBairro = QStringLiteral("REP&Uacute;BLICA");
        full.xMun = QStringLiteral("S&#xC3;O PAULO");
        full.cep = QStringLiteral("01.310-100");
        QTest::newRow("111 enabled") << registryAnswer({full}) << TF_SEFAZ::Habilitado
                                     << QVariantMap{{"SituacaoRetorno", "111"},
                                                    {"MotivoRetorno", "Consulta cadastro com uma ocorrência"},
                                                    {"SituacaoCadastro", "1"},
                                                    {"Nome", "M & M COMÉRCIO DE ALIMENTOS LTDA"},
                                                    {"Fantasia", "M&M"},
                                                    {"CNPJ", "11222333000181"},
                                                    {"IE", ClienteIe},
                                                    {"Endereco", "AVENIDA SÃO JOÃO, SALA 5 & 6"},
                                                    {"Numero", "1500"},
                                                    {"Bairro", "REPÚBLICA"},
                                                    {"Cidade", "SÃO PAULO"},
                                                    {"CEP", "01310-100"},
                                                    {"UF", "SP"},
                                                    {"RegimeApuracao", "NORMAL - REGIME PERIÓDICO DE APURAÇÃO"},
                                                    {"CNAE", "4639701"}};

        // A "-" city name counts as no name, so the city is looked up by its code; this code is
        // expected to give "Campinas". With no complement the street stands alone, without a
        // trailing comma.
        Registro campinas = registro(ClienteIe, QStringLiteral("0"), QStringLiteral("BAIXADA LTDA"));
        campinas.xMun = QStringLiteral("-");
        campinas.cMun = QStringLiteral("3509502");
        QTest::newRow("111 not enabled, city by its code") << registryAnswer({campinas}) << TF_SEFAZ::NaoHabilitado
                                                           << QVariantMap{{"SituacaoCadastro", "0"},
                                                                          {"Endereco", "RUA DAS FLORES"},
                                                                          {"Cidade", "Campinas"}};
        // The same code under RJ gives an empty city, so the lookup is keyed by code and state
        // together. cSit 1 makes this row Habilitado.
        Registro otherState = campinas;
        otherState.uf = QStringLiteral("RJ");
        otherState.cSit = QStringLiteral("1");
        QTest::newRow("111 city code looked up in the registration's state")
            << registryAnswer({otherState}) << TF_SEFAZ::Habilitado << QVariantMap{{"UF", "RJ"}, {"Cidade", ""}};
        // An empty city name also falls back to the code, just as "-" does.
        Registro noName = campinas;
        noName.xMun.clear();
        QTest::newRow("111 without a city name") << registryAnswer({noName}) << TF_SEFAZ::NaoHabilitado
                                                 << QVariantMap{{"Cidade", "Campinas"}};

        // Several registrations: the client's own (IE 110.042.490.114), or the first enabled.
        QTest::newRow("112 stops at the client's own")
            << registryAnswer({registro(QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("FILIAL")),
                               registro(ClienteIe, QStringLiteral("0"), QStringLiteral("MATRIZ")),
                               registro(QStringLiteral("888"), QStringLiteral("1"), QStringLiteral("OUTRA"))})
            << TF_SEFAZ::NaoHabilitado
            << QVariantMap{{"SituacaoRetorno", "112"}, {"Nome", "MATRIZ"}, {"IE", ClienteIe}, {"SituacaoCadastro", "0"}};
        // The client's own registration is chosen even when an earlier disabled one exists, and
        // all fields, CEP included, come from it.
        QTest::newRow("112 own enabled after a disabled one")
            << registryAnswer({registro(QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("FILIAL")),
                               registro(ClienteIe, QStringLiteral("1"), QStringLiteral("MATRIZ"))})
            << TF_SEFAZ::Habilitado
            << QVariantMap{{"Nome", "MATRIZ"}, {"CEP", "01310-100"}, {"Cidade", "SAO PAULO"}, {"Numero", "10"}};
        // An enabled registration ends the search when it comes first, even though the client's
        // own follows it.
        QTest::newRow("112 an enabled one before the own")
            << registryAnswer({registro(QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("FILIAL ATIVA")),
                               registro(ClienteIe, QStringLiteral("0"), QStringLiteral("MATRIZ"))})
            << TF_SEFAZ::Habilitado << QVariantMap{{"Nome", "FILIAL ATIVA"}, {"IE", "999"}};
        // When no registration is the client's own or enabled, the last one read is kept. Its cSit
        // 4 gives NaoHabilitado, the same as 0.
        QTest::newRow("112 none matches: the last one read")
            << registryAnswer({registro(QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("A")),
                               registro(QStringLiteral("888"), QStringLiteral("4"), QStringLiteral("B"))})
            << TF_SEFAZ::NaoHabilitado << QVariantMap{{"Nome", "B"}, {"SituacaoCadastro", "4"}};
        // Without the address element, the address, CEP and city stay empty while the other fields
        // are still read.
        Registro semEndereco = registro(ClienteIe, QStringLiteral("1"), QStringLiteral("SEM ENDERECO"));
        semEndereco.ender = false;
        QTest::newRow("112 element without address")
            << registryAnswer({registro(QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("A")), semEndereco})
            << TF_SEFAZ::Habilitado << QVariantMap{{"Nome", "SEM ENDERECO"}, {"Endereco", ""}, {"CEP", ""}, {"Cidade", ""}};
        // Status 112 with no registration at all is treated as not consulted, not as an empty
        // registry.
        QTest::newRow("112 listing nothing")
            << rawAnswer("<retConsCad><infCons><cStat>112</cStat><xMotivo>Consulta cadastro com mais de uma "
                         "ocorrência</xMotivo></infCons></retConsCad>")
            << TF_SEFAZ::NaoConsultado << QVariantMap{{"SituacaoRetorno", "112"}, {"Nome", ""}};

        // An empty registration list makes retConsCad answer 259, which is the only status here
        // that maps to SemCadastro.
        QTest::newRow("not a taxpayer in the state")
            << registryAnswer({}) << TF_SEFAZ::SemCadastro
            << QVariantMap{{"SituacaoRetorno", "259"},
                           {"MotivoRetorno", "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"},
                           {"Nome", ""}};
        // Status 108 keeps its status and reason, but SituacaoCadastro stays empty and the result
        // is NaoConsultado.
        QTest::newRow("service paused")
            << rawAnswer("<retConsCad><infCons><cStat>108</cStat><xMotivo>Serviço Paralisado Momentaneamente (curto prazo)"
                         "</xMotivo><UF>SP</UF></infCons></retConsCad>")
            << TF_SEFAZ::NaoConsultado
            << QVariantMap{{"SituacaoRetorno", "108"},
                           {"MotivoRetorno", "Serviço Paralisado Momentaneamente (curto prazo)"},
                           {"SituacaoCadastro", ""}};
        QTest::newRow("request rejected")
            << rawAnswer("<retConsCad><infCons><cStat>656</cStat><xMotivo>Rejeição: Consumo Indevido</xMotivo>"
                         "</infCons></retConsCad>")
            << TF_SEFAZ::NaoConsultado << QVariantMap{{"SituacaoRetorno", "656"}};
        // The exception prefix wins over an embedded status: nothing inside is parsed, not even
        // the 111 and cSit.
        QTest::newRow("exception answer carrying a registration")
            << rawAnswer("EspdManNFeException|<retConsCad><infCons><cStat>111</cStat><infCad><cSit>1</cSit></infCad>"
                         "</infCons></retConsCad>")
            << TF_SEFAZ::NaoConsultado << QVariantMap{{"SituacaoRetorno", ""}, {"SituacaoCadastro", ""}};
        // The reason is the text between "Exception;" and ";|". In the expected text the
        // lower-case word exception inside the quotes is removed, leaving ''. The body is UTF-8
        // sent as text/plain without a charset, which answers() decodes as UTF-8.
        QTest::newRow("exception answer")
            << rawAnswer("EspdManNFeException|Exception;Falha na comunica\xc3\xa7\xc3\xa3o com a SEFAZ-SP: 'exception' "
                         "rede;|",
                         200, "text/plain")
            << TF_SEFAZ::NaoConsultado
            << QVariantMap{{"SituacaoRetorno", ""}, {"MotivoRetorno", "Falha na comunicação com a SEFAZ-SP: '' rede"}};
        // The bytes are Latin-1, and only the charset in the header tells the client how to read
        // them; the accented name is expected decoded correctly.
        QTest::newRow("Latin-1 answer")
            << rawAnswer(QStringLiteral("<retConsCad><infCons><cStat>111</cStat><xMotivo>ok</xMotivo><infCad><IE>1</IE>"
                                        "<cSit>1</cSit><xNome>AÇÚCAR UNIÃO</xNome></infCad></infCons></retConsCad>")
                             .toLatin1(),
                         200, "application/xml; charset=ISO-8859-1")
            << TF_SEFAZ::Habilitado << QVariantMap{{"Nome", "AÇÚCAR UNIÃO"}};
    }
    // Since init empties the cache, each row must reach the server exactly once. XML must equal
    // the body decoded with the charset the answer declared.
    void answers()
    {
        QFETCH(EdocAnswer, answer);
        QFETCH(int, result);
        QFETCH(QVariantMap, fields);
        m_server.respondeCom(ClienteCnpj, QStringLiteral("SP"), answer);
        TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), result);
        QCOMPARE(m_server.requestCount(), 1);
        // Takes the text after "charset=": "application/xml; charset=ISO-8859-1" gives
        // "ISO-8859-1", while "text/plain" gives an empty string, which means UTF-8.
        const QString charset = QString::fromLatin1(answer.contentType).section(QStringLiteral("charset="), 1);
        QStringDecoder decode(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
        QCOMPARE(sefaz.XMLCadastro.XML, QString(decode(answer.body)));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            QCOMPARE(field(sefaz.XMLCadastro, it.key()), it.value().toString());
    }

    // The request carries every setting, each query value percent-encoded,
    // and the credentials from the first request on.
    void request_data()
    {
        // rawQuery is the exact expected query: grupo, cnpj, CNPJConsCad, UF in that order. Each
        // value is percent-encoded, including '/', '&', '=', '+', '%', '#', '?', space as %20, and
        // ç as UTF-8 %C3%A7.
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::newRow("plain") << "NUVRA" << "11222333000181"
                               << QByteArray("grupo=NUVRA&cnpj=12.345.678%2F0001-95&CNPJConsCad=11222333000181&UF=SP");
        QTest::newRow("reserved characters")
            << QString::fromUtf8("A&B=C+D /%#?ç") << ClienteCnpj
            << QByteArray("grupo=A%26B%3DC%2BD%20%2F%25%23%3F%C3%A7&cnpj=12.345.678%2F0001-95"
                          "&CNPJConsCad=11.222.333%2F0001-81&UF=SP");
        // A CNPJ carrying "&UF=RJ#" must stay one encoded value, so the server still sees UF=SP
        // and a single CNPJConsCad.
        QTest::newRow("a value that looks like more values")
            << "NUVRA" << "1&UF=RJ#" << QByteArray("grupo=NUVRA&cnpj=12.345.678%2F0001-95&CNPJConsCad=1%26UF%3DRJ%23&UF=SP");
    }
    // Besides the raw query, each value is checked decoded, along with the headers and Basic
    // credentials.
    void request()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, cnpj);
        QFETCH(QByteArray, rawQuery);
        const QString configured = m_server.grupo;
        // Restores the server's grupo even when a QCOMPARE leaves the function early. init writes
        // m_server.grupo into the settings, so an odd grupo would otherwise reach every later
        // test.
        const auto restore = qScopeGuard([&] { m_server.grupo = configured; });
        m_server.grupo = grupo;
        // The settings must be rewritten after grupo changes, since the client reads grupo from
        // the database and not from the server.
        settings(QStringLiteral("127.0.0.1"), m_server.port());
        TF_SEFAZ sefaz;
        // The server answers the registry only when everything matched.
        QCOMPARE(sefaz.ConsultaCNPJ(cnpj, QStringLiteral("SP"), 1), TF_SEFAZ::SemCadastro);
        // Status 259 shows the request was accepted and answered from the registry.
        QCOMPARE(sefaz.XMLCadastro.SituacaoRetorno, QStringLiteral("259"));
        const QList<test::EdocRequest> got = m_server.requests();
        QCOMPARE(got.size(), 1);
        const test::EdocRequest &r = got.first();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, QByteArray("/ManagerAPIWeb/nfe/conscad"));
        QCOMPARE(r.rawQuery, rawQuery);
        QCOMPARE(r.queryValue(QStringLiteral("grupo")), grupo);
        QCOMPARE(r.queryValue(QStringLiteral("cnpj")), EmpresaCnpj);
        QCOMPARE(r.queryValue(QStringLiteral("CNPJConsCad")), cnpj);
        QCOMPARE(r.queryValue(QStringLiteral("UF")), QStringLiteral("SP"));
        // Apart from the query, the request carries encode, cnpj, grupo and a browser-like accept
        // header. grupo and cnpj are compared as UTF-8.
        QCOMPARE(r.headers.value("encode"), QByteArray("true"));
        QCOMPARE(r.headers.value("cnpj"), EmpresaCnpj.toUtf8());
        QCOMPARE(r.headers.value("grupo"), grupo.toUtf8());
        QCOMPARE(r.headers.value("accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        // With the first request: no challenge was needed.
        QVERIFY(r.basic);
        // The credentials are the ones settings() stored, read back by the server from the Basic
        // header.
        QCOMPARE(r.user, m_server.usuario);
        QCOMPARE(r.password, m_server.senha);
    }

    // The host setting is normalised: the scheme is optional and surrounding blanks are trimmed.
    // An https host against the plain server fails, and no request is recorded.
    void baseAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("result");
        QTest::newRow("without scheme") << "127.0.0.1" << TF_SEFAZ::SemCadastro;
        QTest::newRow("with scheme") << "http://127.0.0.1" << TF_SEFAZ::SemCadastro;
        QTest::newRow("blanks around") << "  127.0.0.1 " << TF_SEFAZ::SemCadastro;
        QTest::newRow("secure scheme on a plain server") << "https://127.0.0.1" << TF_SEFAZ::NaoConsultado;
    }
    void baseAddress()
    {
        QFETCH(QString, host);
        QFETCH(int, result);
        settings(host, m_server.port());
        TF_SEFAZ sefaz;
        sefaz.setReadTimeout(500); // a plain server waits for a request that never comes
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), result);
        // An https client on a plain server never gets a request through, so only the SemCadastro
        // rows count one.
        QCOMPARE(m_server.requestCount(), result == TF_SEFAZ::SemCadastro ? 1 : 0);
        if (result == TF_SEFAZ::SemCadastro)
            QCOMPARE(m_server.requests().first().path, QByteArray("/ManagerAPIWeb/nfe/conscad"));
    }

    // The cache is keyed by CNPJ and state, lasts 24 hours across objects, keeps only
    // registrations, and purges old rows when it writes.
    void cacheWithinOneDay()
    {
        // The server first answers "not enabled", named X. Later it switches to enabled, which
        // only a new request can reveal.
        m_server.registra(ClienteCnpj, QStringLiteral("SP"), {registro(ClienteIe, QStringLiteral("0"), QStringLiteral("X"))});
        // Rows the store clears: an old one of the client, and every row up to
        // the start of the day before yesterday; a later one stays.
        sql(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml, data) values"
                           " (:c, 'SP', '<html>sem status</html>', localtimestamp(0)),"
                           " ('00000000000001', 'SP', '<cStat>111</cStat>', localtimestamp(0)::date - 2),"
                           " ('00000000000002', 'SP', '<cStat>111</cStat>', localtimestamp(0)::date - 2 + interval '1 second')"),
            {{QStringLiteral("c"), ClienteCnpj}});
        // The stored row has no status, so it is ignored and the server is asked. The fresh answer
        // replaces it, and the purge drops the row at the start of the day before yesterday but
        // keeps the one a second later.
        TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), TF_SEFAZ::NaoHabilitado);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(cacheRows(ClienteCnpj, QStringLiteral("SP")), 1);
        QCOMPARE(scalar(QStringLiteral("select xml from nuvra.cache_cadastro where cnpj = :c"), {{QStringLiteral("c"), ClienteCnpj}})
                     .toString(),
                 sefaz.XMLCadastro.XML);
        QCOMPARE(cacheRows(QStringLiteral("00000000000001"), QStringLiteral("SP")), 0);
        QCOMPARE(cacheRows(QStringLiteral("00000000000002"), QStringLiteral("SP")), 1);

        // Within 24 hours the stored answer serves, for another object too;
        // another state is another question.
        m_server.registra(ClienteCnpj, QStringLiteral("SP"), {registro(ClienteIe, QStringLiteral("1"), QStringLiteral("X"))});
        // A new object gets the stored NaoHabilitado and name X without a request, even though the
        // server now answers enabled. The cache lives in the database, not in the object.
        TF_SEFAZ other;
        QCOMPARE(other.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), TF_SEFAZ::NaoHabilitado);
        QCOMPARE(other.XMLCadastro.Nome, QStringLiteral("X"));
        QCOMPARE(m_server.requestCount(), 1);
        // RJ has no stored row, so this asks the server, which has nothing registered for that
        // state.
        QCOMPARE(other.ConsultaCNPJ(ClienteCnpj, QStringLiteral("RJ"), 1), TF_SEFAZ::SemCadastro);
        QCOMPARE(m_server.requestCount(), 2);

        // After 24 hours it is asked again.
        sql(QStringLiteral("update nuvra.cache_cadastro set data = localtimestamp(0) - interval '1 day 1 second'"
                           " where cnpj = :c and uf = 'SP'"),
            {{QStringLiteral("c"), ClienteCnpj}});
        // Dated one second more than a day ago, the row has expired. The server's enabled answer
        // is fetched, and it replaces the old row instead of adding one.
        QCOMPARE(other.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), TF_SEFAZ::Habilitado);
        QCOMPARE(m_server.requestCount(), 3);
        QCOMPARE(cacheRows(ClienteCnpj, QStringLiteral("SP")), 1);
    }

    // Only registrations are kept: a service that is down, a rejected
    // request or a "not a taxpayer" may read otherwise an hour later.
    void cacheOnlyUsableAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("stored");
        const QByteArray head = "<retConsCad><infCons><cStat>111</cStat><infCad><cSit>1</cSit></infCad><xMotivo>";
        const QByteArray tail = "</xMotivo></infCons></retConsCad>";
        const int ok = TF_SEFAZ::Habilitado;
        // Filler is 4000 minus the ASCII head and tail, so the body is exactly 4000 characters and
        // just fits.
        QTest::newRow("4000 characters") << head + QByteArray(4000 - head.size() - tail.size(), 'x') + tail << ok << true;
        // Each 'ç' is two UTF-8 bytes, so this body is well over 4000 bytes but exactly 4000
        // characters. It is still stored, so the limit counts characters.
        QTest::newRow("4000 characters, accented")
            << head + QString(4000 - head.size() - tail.size(), QChar(u'ç')).toUtf8() + tail << ok << true;
        // One character more and nothing is stored, though the consult still reports Habilitado.
        QTest::newRow("4001 characters") << head + QByteArray(4001 - head.size() - tail.size(), 'x') + tail << ok << false;
        QTest::newRow("several registrations")
            << EdocServer::retConsCad(QStringLiteral("SP"), QStringLiteral("11222333000181"),
                                      {registro(QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("A")),
                                       registro(ClienteIe, QStringLiteral("1"), QStringLiteral("B"))})
            << ok << true;
        QTest::newRow("not a taxpayer in the state")
            << EdocServer::retConsCad(QStringLiteral("SP"), QStringLiteral("11222333000181"), {}) << int(TF_SEFAZ::SemCadastro)
            << false;
        QTest::newRow("service paused")
            << QByteArray("<retConsCad><infCons><cStat>108</cStat><xMotivo>Serviço Paralisado</xMotivo></infCons></retConsCad>")
            << int(TF_SEFAZ::NaoConsultado) << false;
        // The exception prefix makes the embedded 111 and cSit unusable, so this is not stored.
        QTest::newRow("exception answer with a status")
            << QByteArray("EspdManNFeException|<cStat>111</cStat><infCad><cSit>1</cSit></infCad>")
            << int(TF_SEFAZ::NaoConsultado) << false;
        QTest::newRow("no status") << QByteArray("<html><body>Servidor em manutenção</body></html>")
                                   << int(TF_SEFAZ::NaoConsultado) << false;
        QTest::newRow("empty status") << QByteArray("<retConsCad><cStat></cStat></retConsCad>") << int(TF_SEFAZ::NaoConsultado)
                                      << false;
    }
    // A second consult shows whether anything was stored: a stored answer serves it without a
    // request, otherwise the server is asked again.
    void cacheOnlyUsableAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(bool, stored);
        m_server.respondeCom(ClienteCnpj, QStringLiteral("SP"), rawAnswer(body));
        TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), result);
        QCOMPARE(sefaz.XMLCadastro.XML, QString::fromUtf8(body)); // used all the same
        QCOMPARE(cacheRows(ClienteCnpj, QStringLiteral("SP")), stored ? 1 : 0);
        sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1);
        QCOMPARE(m_server.requestCount(), stored ? 1 : 2);
    }

    // Stored answers that are no registration, as earlier versions and
    // other programs kept them, are asked again.
    void storedAnswerOtherThanARegistrationIsIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("no status") << "<erro>sem status</erro>";
        QTest::newRow("service paused") << "<retConsCad><infCons><cStat>108</cStat><xMotivo>Serviço Paralisado</xMotivo></infCons></retConsCad>";
        QTest::newRow("not a taxpayer") << "<retConsCad><infCons><cStat>259</cStat></infCons></retConsCad>";
        QTest::newRow("exception answer") << "EspdManNFeException|<cStat>111</cStat><infCad><cSit>1</cSit></infCad>";
    }
    // Each unusable stored row must be bypassed. The server's default 259 proves the answer came
    // from a new request.
    void storedAnswerOtherThanARegistrationIsIgnored()
    {
        QFETCH(QString, stored);
        sql(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml) values (:c, 'SP', :x)"),
            {{QStringLiteral("c"), ClienteCnpj}, {QStringLiteral("x"), stored}});
        TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), TF_SEFAZ::SemCadastro);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(sefaz.XMLCadastro.SituacaoRetorno, QStringLiteral("259"));
    }

    // Every failure to get an answer ends as "not consulted" with its reason,
    // and the password shows nowhere.
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no settings") << "no settings" << "Parametros NFE não configurado para a empresa";
        QTest::newRow("refused") << "refused" << "Connection refused";
        QTest::newRow("time-out") << "time-out" << "No answer within 300 ms";
        QTest::newRow("server error") << "server error" << "HTTP 500 Internal Server Error";
        QTest::newRow("credentials refused") << "credentials" << "HTTP 401 Unauthorized";
        QTest::newRow("cache write fails") << "cache write" << "value too long";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString uf = QStringLiteral("SP");
        TF_SEFAZ sefaz;
        sefaz.setReadTimeout(300);
        // Company 6 is expected to have no NFe parameters, so nothing is sent.
        if (kind == u"no settings") {
            sql(QStringLiteral("select pkg_nuvra.set_empresa(6)"));
        } else if (kind == u"refused") {
            // closed is destroyed when this block ends, so the consult meets a port nothing
            // listens on and is refused.
            EdocServer closed;
            QVERIFY(closed.start());
            settings(QStringLiteral("127.0.0.1"), closed.port());
        } else if (kind == u"time-out") {
            EdocAnswer silent;
            silent.never = true;
            m_server.respondeCom(ClienteCnpj, uf, silent);
        } else if (kind == u"server error") {
            m_server.respondeCom(ClienteCnpj, uf, rawAnswer("java.lang.NullPointerException", 500, "text/plain"));
        } else if (kind == u"credentials") {
            // A wrong password makes the server answer 401. The check below that the password
            // never appears in the reason matters most here.
            sql(QStringLiteral("update nuvra_nfe.parametros set edoc_senha = 'outra' where codigo_empresa = 1"));
        } else if (kind == u"cache write") {
            // The answer itself is fine. The write to the cache then fails on the state column,
            // and that failure must still end as NaoConsultado with nothing stored.
            uf = QStringLiteral("SPX"); // longer than the cache's column
            m_server.registra(ClienteCnpj, uf, {registro(ClienteIe, QStringLiteral("1"), QStringLiteral("X"))});
        }
        QElapsedTimer clock;
        clock.start();
        const int result = sefaz.ConsultaCNPJ(ClienteCnpj, uf, 1);
        const qint64 elapsed = clock.elapsed();
        // Selecting company 1 again before any comparison means a failed QCOMPARE cannot leave
        // company 6 active for later tests.
        sql(QStringLiteral("select pkg_nuvra.set_empresa(1)"));
        QCOMPARE(result, TF_SEFAZ::NaoConsultado);
        QVERIFY2(sefaz.XMLCadastro.MotivoRetorno.contains(reason), qPrintable(sefaz.XMLCadastro.MotivoRetorno));
        QCOMPARE(sefaz.XMLCadastro.SituacaoRetorno, QString());
        QCOMPARE(sefaz.XMLCadastro.SituacaoCadastro, QString());
        QVERIFY(!sefaz.XMLCadastro.MotivoRetorno.contains(m_server.senha));
        // With no settings or a refused connection no request reaches the server. Every other kind
        // gets exactly one request through.
        QCOMPARE(m_server.requestCount(), kind == u"no settings" || kind == u"refused" ? 0 : 1);
        if (kind == u"time-out")
            QVERIFY2(elapsed >= 250 && elapsed < 3000, qPrintable(QString::number(elapsed)));
        // A failed consult writes nothing to the cache.
        QCOMPARE(scalar(QStringLiteral("select count(*) from nuvra.cache_cadastro")).toInt(), 0);
    }

    // The time-out bounds the whole exchange: a server that keeps sending
    // a little at a time gets no more time than a silent one.
    void oneDeadlineForTheWholeExchange()
    {
        // The server sends the answer in pieces 150 ms apart. Each pause is shorter than the 500
        // ms limit, so only a deadline for the whole exchange stops it.
        EdocAnswer slow = registryAnswer({registro(ClienteIe, QStringLiteral("1"), QStringLiteral("X"))});
        slow.trickleMs = 150;
        m_server.respondeCom(ClienteCnpj, QStringLiteral("SP"), slow);
        TF_SEFAZ sefaz;
        sefaz.setReadTimeout(500);
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), TF_SEFAZ::NaoConsultado);
        QCOMPARE(sefaz.XMLCadastro.MotivoRetorno, QStringLiteral("No answer within 500 ms"));
        QCOMPARE(m_server.requestCount(), 1);
    }

    // Once the server has failed to answer, a check asks it nothing more:
    // clients the cache cannot answer are not consulted; stored answers
    // still serve. The next check (another object) asks again.
    void serverThatFailedToAnswerIsNotAskedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("time-out") << "time-out";
        QTest::newRow("closes without answering") << "hang-up";
        QTest::newRow("refused") << "refused";
    }
    // After a time-out, hang-up or refusal, the same object sends nothing more: uncached clients
    // fail at once with a fixed reason, while cached ones still resolve.
    void serverThatFailedToAnswerIsNotAskedAgain()
    {
        QFETCH(QString, kind);
        const QString sp = QStringLiteral("SP");
        const QString outro = QStringLiteral("22.222.222/0001-22"), guardado = QStringLiteral("33.333.333/0001-33");
        // outro has a registration the server would return if asked. guardado has a stored answer
        // for cSit 0, named GUARDADO.
        m_server.registra(outro, sp, {registro(QStringLiteral("222"), QStringLiteral("1"), QStringLiteral("OUTRO"))});
        sql(QStringLiteral("insert into nuvra.cache_cadastro (cnpj, uf, xml) values (:c, 'SP', :x)"),
            {{QStringLiteral("c"), guardado},
             {QStringLiteral("x"), QString::fromUtf8(EdocServer::retConsCad(sp, QStringLiteral("33333333000133"),
                                                                            {registro(QStringLiteral("333"), QStringLiteral("0"), QStringLiteral("GUARDADO"))}))}});
        EdocAnswer silent;
        silent.never = kind == u"time-out";
        silent.hangUp = kind == u"hang-up";
        m_server.respondeCom(ClienteCnpj, sp, silent);
        // Starting a server and destroying it yields a port that was free a moment ago, so
        // connecting to it is refused.
        std::unique_ptr<EdocServer> gone;
        if (kind == u"refused") {
            gone = std::make_unique<EdocServer>();
            QVERIFY(gone->start());
            const quint16 port = gone->port();
            gone.reset(); // the port was just free
            settings(QStringLiteral("127.0.0.1"), port);
        }

        TF_SEFAZ sefaz;
        sefaz.setReadTimeout(300);
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, sp, 1), TF_SEFAZ::NaoConsultado);
        const int asked = m_server.requestCount();
        // A refused connection never reaches m_server; the other kinds reach it at least once.
        if (kind == u"refused")
            QCOMPARE(asked, 0);
        else
            QVERIFY(asked >= 1); // a dropped connection may be tried again by Qt itself

        // outro is not in the cache and is not sent. XML stays empty because nothing was fetched.
        QCOMPARE(sefaz.ConsultaCNPJ(outro, sp, 1), TF_SEFAZ::NaoConsultado);
        QCOMPARE(sefaz.XMLCadastro.MotivoRetorno, QStringLiteral("Not sent: the server did not answer an earlier consult"));
        QCOMPARE(sefaz.XMLCadastro.XML, QString());
        QCOMPARE(sefaz.ConsultaCNPJ(guardado, sp, 1), TF_SEFAZ::NaoHabilitado);
        QCOMPARE(sefaz.XMLCadastro.Nome, QStringLiteral("GUARDADO"));
        // Neither later consult reached the server.
        QCOMPARE(m_server.requestCount(), asked);

        // Restores the working server for the refused case, then a fresh object asks again and
        // gets outro's registration. The don't-ask-again state belongs to the object.
        settings(QStringLiteral("127.0.0.1"), m_server.port());
        TF_SEFAZ next;
        QCOMPARE(next.ConsultaCNPJ(outro, sp, 1), TF_SEFAZ::Habilitado);
        QCOMPARE(m_server.requestCount(), asked + 1);
    }

    // The empty reason in the trusted row is contained in any text, so that row checks only the
    // result and the request count.
    void secureServer_data()
    {
        QTest::addColumn<QString>("names");  // the server certificate's alternative names
        QTest::addColumn<QString>("caFile"); // what NUVRA_EDOC_CA_FILE names
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        QTest::newRow("trusted authority") << "IP:127.0.0.1" << "ca.pem" << TF_SEFAZ::SemCadastro << "";
        QTest::newRow("unknown authority") << "IP:127.0.0.1" << "other-ca.pem" << TF_SEFAZ::NaoConsultado
                                           << "The issuer certificate of a locally looked up certificate could not be found";
        QTest::newRow("no extra authority") << "IP:127.0.0.1" << "" << TF_SEFAZ::NaoConsultado << "SSL handshake failed";
        QTest::newRow("another host's certificate") << "DNS:edoc.example.com" << "ca.pem" << TF_SEFAZ::NaoConsultado
                                                    << "The host name did not match any of the valid hosts for this certificate";
        // A file with no certificate in it is reported by the variable's name instead of falling
        // back to the system authorities.
        QTest::newRow("authority file without certificates") << "IP:127.0.0.1" << "server.ext" << TF_SEFAZ::NaoConsultado
                                                             << "NUVRA_EDOC_CA_FILE: no certificate read from";
    }
    // Each row generates or reuses a certificate set for its alternative names, serves TLS from
    // it, and sets NUVRA_EDOC_CA_FILE when the row names a file.
    void secureServer()
    {
        QFETCH(QString, names);
        QFETCH(QString, caFile);
        QFETCH(int, result);
        QFETCH(QString, reason);
        const QString dir = m_certs.filePath(QString(names).replace(u':', u'_'));
        if (!QFile::exists(dir + QStringLiteral("/server.pem"))) {
            QDir().mkpath(dir);
            const QString error = test::makeTestCertificates(dir, {names});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QFile cert(dir + QStringLiteral("/server.pem")), key(dir + QStringLiteral("/server.key"));
        QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        EdocServer secure;
        secure.cnpjEmpresa = EmpresaCnpj;
        // The key is read as an EC key in PEM form, as makeTestCertificates writes it.
        secure.useTls(QSslCertificate(&cert, QSsl::Pem), QSslKey(&key, QSsl::Ec, QSsl::Pem));
        QVERIFY(secure.start());
        settings(QStringLiteral("https://127.0.0.1"), secure.port());
        if (!caFile.isEmpty())
            qputenv("NUVRA_EDOC_CA_FILE", (dir + u'/' + caFile).toLocal8Bit());
        TF_SEFAZ sefaz;
        QCOMPARE(sefaz.ConsultaCNPJ(ClienteCnpj, QStringLiteral("SP"), 1), result);
        QVERIFY2(sefaz.XMLCadastro.MotivoRetorno.contains(reason), qPrintable(sefaz.XMLCadastro.MotivoRetorno));
        // Only the trusted, matching case gets past the handshake, so only it records a request.
        // That request must carry the password from settings().
        QCOMPARE(secure.requestCount(), result == TF_SEFAZ::SemCadastro ? 1 : 0);
        if (result == TF_SEFAZ::SemCadastro)
            QCOMPARE(secure.requests().first().password, m_server.senha);
    }
};

// No GUI is needed, but the network code still runs on the core application's event loop.
QTEST_GUILESS_MAIN(TestSefaz)
#include "tst_sefaz.moc"
