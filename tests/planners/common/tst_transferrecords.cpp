// The transfer records: their fields in the planners' order, how each is
// filled from a row of the console's lists, and the keyed lists that own them.

#include "planners/common/transferrecords.h"
#include "frame/core/rowset.h"
#include "frame/core/workstation.h"

#include <QMetaProperty>
#include <QTest>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

// The columns the pending list gives the records (the sent list lacks
// CODIGO_REPRESENTANTE).
const QStringList listFields = {
    QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("PEDIDO_INATIVO"),
    QStringLiteral("TOTAL_PESO"), QStringLiteral("TOTAL_QTDE"), QStringLiteral("VALOR_TOTAL"),
    QStringLiteral("SITUACAO"), QStringLiteral("DATA_ENTREGA"), QStringLiteral("RAZAO_SOCIAL"),
    QStringLiteral("NOME_FANTAZIA"), QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"),
    QStringLiteral("CIDADE"), QStringLiteral("UF"), QStringLiteral("ESTADO"), QStringLiteral("CEP"),
    QStringLiteral("TELEFONE"), QStringLiteral("FAX"), QStringLiteral("TEMPO_SERVICO"),
    QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("NOME"), QStringLiteral("REPRESENTANTE"),
    QStringLiteral("CODIGO_REPRESENTANTE")};

// One row of a list with working defaults. values() follows listFields, and phone is given twice
// to fill both TELEFONE and FAX.
struct Row {
    double order = 1001;
    double client = 42;
    QVariant inactive;
    double weight = 12.5;
    double quantity = 3;
    double value = 150.256;
    QString situation = QStringLiteral("L");
    QVariant delivery = QDate(2026, 12, 13);
    QString corporateName = QStringLiteral("Padaria São José & Filhos Ltda");
    QString tradeName = QStringLiteral("Padaria São José");
    QString street = QStringLiteral("Rua das Flores, 100");
    QString number = QStringLiteral("100");
    QString district = QStringLiteral("Centro");
    QString city = QStringLiteral("São Paulo");
    QString uf = QStringLiteral("SP");
    QString state = QStringLiteral("São Paulo");
    QString cep = QStringLiteral("01001000");
    QVariant phone = QStringLiteral("1133334444");
    double serviceTime = 20;
    QVariant region = 7.0;
    QString regionName = QStringLiteral("Capital");
    QString representative = QStringLiteral("Carlos Vendas");
    QVariant representativeCode = 12.0;

    QVariantList values() const
    {
        return {order, client, inactive, weight, quantity, value, situation, delivery, corporateName, tradeName,
                street, number, district, city, uf, state, cep, phone, phone, serviceTime, region, regionName,
                representative, representativeCode};
    }
};

// Cuts each row to the number of fields. A shorter list therefore drops trailing values, which
// works for the sent list only because CODIGO_REPRESENTANTE comes last.
frame::RowSet rowsOf(const QList<Row> &rows, QStringList fields = listFields)
{
    frame::RowSet set(fields);
    for (const Row &r : rows)
        set.appendRow(r.values().mid(0, fields.size()));
    return set;
}

// Lists only the record's own properties, starting at propertyOffset, in declaration order.
template <class Record>
QStringList propertyNames()
{
    QStringList names;
    const QMetaObject &mo = Record::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    return names;
}

// Lists the properties whose type is double, in the same order.
template <class Record>
QStringList numberProperties()
{
    QStringList names;
    const QMetaObject &mo = Record::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        if (mo.property(i).metaType().id() == QMetaType::Double)
            names << QString::fromLatin1(mo.property(i).name());
    return names;
}

// Every text empty and every number zero.
template <class Record>
bool isFresh(const Record &record)
{
    const QMetaObject &mo = Record::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QVariant v = mo.property(i).readOnGadget(&record);
        // A double must be 0, and any other type must convert to an empty string.
        if (v.typeId() == QMetaType::Double ? v.toDouble() != 0 : !v.toString().isEmpty())
            return false;
    }
    return true;
}

// Counts live instances through a shared static counter, so the tests can see when a list destroys
// its records.
struct Counted {
    static int alive;
    Counted() { ++alive; }
    Counted(const Counted &) { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

} // namespace

class TestTransferRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Resets the workstation settings before each test, so the decimal separator set in one test
    // does not carry into the next.
    void init() { frame::workstation() = frame::Workstation(); }

    void fieldsInThePlannersOrder()
    {
        QCOMPARE(propertyNames<TPedidoRoteirizador>().join(u' '),
                 QStringLiteral("idCliente numeroPedido pedidoInativo peso volume situacaoPedido situacaoIntegracao"));
        QCOMPARE(propertyNames<TPedidoRoadnet>().join(u' '),
                 QStringLiteral("numeroPedido codigoCliente codigoRepresentante nomeRepresentante peso quantidade valor "
                                "dataEntrega situacaoPedido situacaoIntegracao"));
        QCOMPARE(propertyNames<TClienteRoteirizador>().join(u' '),
                 QStringLiteral("id nome endereco cidade estado cep telefone fax"));
        QCOMPARE(propertyNames<TPedidoRastreador>().join(u' '),
                 QStringLiteral("Documento CNPJCliente Nome DTRegistro DTPrevistaOperacao Peso Volume Valor TempoServico "
                                "InicioJanela FimJanela Endereco Numero Bairro Cidade EstadoUF CEP Complemento Referencia "
                                "Longitude Latitude Obs TipoTrans TipoOperacao situacaoPedido situacaoIntegracao"));
        QCOMPARE(numberProperties<TPedidoRastreador>().join(u' '),
                 QStringLiteral("DTPrevistaOperacao Peso Volume Valor TempoServico InicioJanela FimJanela Longitude "
                                "Latitude"));
        QCOMPARE(propertyNames<TClienteRastreador>().join(u' '),
                 QStringLiteral("IDEntrada CNPJ Nome Endereco Numero Referencia Bairro Cidade EstadoUF CEP Interfac "
                                "Complemento Latitude Longitude TipoTransp DTRegistro InicioJanela FimJanela TempoServico "
                                "CodSetor DescSetor CodSubSetor DescSubSetor CodRegiao DescRegiao Obs EndereTransp "
                                "NumTransp CepTransp BairroTransp CidadeTransp EstadoUFTransp ComplemTransp NomeTransp "
                                "LatitudeTransp LongitudeTransp situacaoIntegracao"));
        QCOMPARE(numberProperties<TClienteRastreador>().join(u' '),
                 QStringLiteral("Latitude Longitude InicioJanela FimJanela TempoServico LatitudeTransp LongitudeTransp"));
        // Records of the generic planner and of Roadnet hold only text, with no double properties.
        QVERIFY(numberProperties<TPedidoRoteirizador>().isEmpty());
        QVERIFY(numberProperties<TPedidoRoadnet>().isEmpty());
        QVERIFY(numberProperties<TClienteRoteirizador>().isEmpty());
    }

    void freshRecordsAreEmpty()
    {
        QVERIFY(isFresh(TPedidoRoteirizador()));
        QVERIFY(isFresh(TPedidoRoadnet()));
        QVERIFY(isFresh(TClienteRoteirizador()));
        QVERIFY(isFresh(TPedidoRastreador()));
        QVERIFY(isFresh(TClienteRastreador()));
    }

    void orderOfTheGenericPlanner()
    {
        Row cancelled;
        cancelled.order = 7;
        cancelled.inactive = QStringLiteral("S");
        cancelled.situation = QStringLiteral("C");
        cancelled.weight = 1234.5678901;
        cancelled.quantity = 0.5;
        const frame::RowSet rows = rowsOf({Row(), cancelled});

        const TPedidoRoteirizador open = TPedidoRoteirizador::fromRow(rows, 0);
        QCOMPARE(open.idCliente, QStringLiteral("             42"));
        QCOMPARE(open.numeroPedido, QStringLiteral("           1001"));
        QCOMPARE(open.pedidoInativo, QStringLiteral(" ")); // null gives one space
        // Weight and volume are 16 characters long: 9 zero-padded integer digits, the separator,
        // and 6 decimals. For example, 1234.5678901 gives "000001234,567890".
        QCOMPARE(open.peso, QStringLiteral("000000012,500000"));
        QCOMPARE(open.volume, QStringLiteral("000000003,000000"));
        QCOMPARE(open.situacaoPedido, QStringLiteral("L"));
        QCOMPARE(open.situacaoIntegracao, QStringLiteral("E"));

        const TPedidoRoteirizador inactive = TPedidoRoteirizador::fromRow(rows, 1);
        QCOMPARE(inactive.numeroPedido, QStringLiteral("              7"));
        QCOMPARE(inactive.pedidoInativo, QStringLiteral("S"));
        QCOMPARE(inactive.peso, QStringLiteral("000001234,567890"));
        QCOMPARE(inactive.volume, QStringLiteral("000000000,500000"));
        QCOMPARE(inactive.situacaoPedido, QStringLiteral("C"));

        // The separator comes from the workstation, so setting '.' changes only that one
        // character.
        frame::workstation().decimalSeparator = u'.';
        QCOMPARE(TPedidoRoteirizador::fromRow(rows, 0).peso, QStringLiteral("000000012.500000"));
    }

    void clientOfTheGenericPlanner()
    {
        Row r;
        r.corporateName = QString(61, u'N') + QStringLiteral("X");
        r.phone = QVariant();
        // A 62-character name is cut to 60. The street, city and state are padded to 50, 30 and
        // 20, and the CEP is right-justified to 10. A null phone fills both telephone and fax with
        // 20 spaces, because fax reads the same value.
        const TClienteRoteirizador c = TClienteRoteirizador::fromRow(rowsOf({r}), 0);
        QCOMPARE(c.id, QStringLiteral("             42"));
        QCOMPARE(c.nome, QString(60, u'N'));
        QCOMPARE(c.endereco, QStringLiteral("Rua das Flores, 100").leftJustified(50));
        QCOMPARE(c.cidade, QStringLiteral("São Paulo").leftJustified(30));
        QCOMPARE(c.estado, QStringLiteral("São Paulo").leftJustified(20));
        QCOMPARE(c.cep, QStringLiteral("  01001000"));
        QCOMPARE(c.telefone, QString(20, u' '));
        QCOMPARE(c.fax, QString(20, u' '));
    }

    void orderOfRoadnet()
    {
        // The representative code is unpadded, "12" from 12.0. Weight has 3 decimals and quantity
        // 2, and 150.256 rounds to "150,26". The delivery date is written dd/MM/yyyy.
        const TPedidoRoadnet p = TPedidoRoadnet::fromRow(rowsOf({Row()}), 0);
        QCOMPARE(p.numeroPedido, QStringLiteral("           1001"));
        QCOMPARE(p.codigoCliente, QStringLiteral("             42"));
        QCOMPARE(p.codigoRepresentante, QStringLiteral("12"));
        QCOMPARE(p.nomeRepresentante, QStringLiteral("Carlos Vendas"));
        QCOMPARE(p.peso, QStringLiteral("12,500"));
        QCOMPARE(p.quantidade, QStringLiteral("3,00"));
        QCOMPARE(p.valor, QStringLiteral("150,26"));
        QCOMPARE(p.dataEntrega, QStringLiteral("13/12/2026"));
        QCOMPARE(p.situacaoIntegracao, QStringLiteral("E"));

        // The sent list: no representative code, and none is kept.
        QStringList sentFields = listFields;
        sentFields.removeAll(QStringLiteral("CODIGO_REPRESENTANTE"));
        Row noDate;
        noDate.delivery = QVariant();
        // With the last argument true, the missing code column leaves both code and name empty,
        // even though REPRESENTANTE is present. A null delivery date gives an empty text.
        const TPedidoRoadnet resent = TPedidoRoadnet::fromRow(rowsOf({noDate}, sentFields), 0, true);
        QCOMPARE(resent.codigoRepresentante, QString());
        QCOMPARE(resent.nomeRepresentante, QString());
        QCOMPARE(resent.dataEntrega, QString());
        QCOMPARE(resent.numeroPedido, QStringLiteral("           1001"));
    }

    void orderOfVisilog()
    {
        Row r;
        r.tradeName = QString(55, u'F');
        r.street = QString(52, u'R');
        r.number = QStringLiteral("1234567890123456789");
        r.district = QString(31, u'B');
        r.city = QString(33, u'C');
        Row noDate = r;
        noDate.delivery = QVariant();
        const frame::RowSet rows = rowsOf({r, noDate});

        // Document and client code are unpadded. Name, street, district and city are cut to 50,
        // 50, 30 and 30. The 19-character number is kept whole unless the last argument is true,
        // as further down.
        const TPedidoRastreador p = TPedidoRastreador::fromRow(rows, 0);
        QCOMPARE(p.Documento, QStringLiteral("1001"));
        QCOMPARE(p.CNPJCliente, QStringLiteral("42"));
        QCOMPARE(p.Nome, QString(50, u'F'));
        QCOMPARE(p.DTRegistro, QString());
        QCOMPARE(p.DTPrevistaOperacao, 46369.0); // 13/12/2026 as spreadsheets count
        QCOMPARE(p.Peso, 12.5);
        QCOMPARE(p.Volume, 3.0);
        QCOMPARE(p.Valor, 150.256);
        QCOMPARE(p.TempoServico, 20.0);
        QCOMPARE(p.Endereco, QString(50, u'R'));
        QCOMPARE(p.Numero, QStringLiteral("1234567890123456789"));
        QCOMPARE(p.Bairro, QString(30, u'B'));
        QCOMPARE(p.Cidade, QString(30, u'C'));
        QCOMPARE(p.EstadoUF, QStringLiteral("SP"));
        QCOMPARE(p.CEP, QStringLiteral("01001000"));
        QCOMPARE(p.situacaoPedido, QStringLiteral("L"));
        QCOMPARE(p.situacaoIntegracao, QStringLiteral("E"));
        QCOMPARE(p.InicioJanela + p.FimJanela + p.Latitude + p.Longitude, 0.0);

        // A null delivery date gives serial 0.
        QCOMPARE(TPedidoRastreador::fromRow(rows, 1).DTPrevistaOperacao, 0.0);
        QCOMPARE(TPedidoRastreador::fromRow(rows, 0, true).Numero, QStringLiteral("123456789012345"));
    }

    void clientOfVisilog()
    {
        Row r;
        r.corporateName = QString(51, u'N');
        r.regionName = QString(31, u'G');
        r.number = QString(16, u'9');
        const frame::RowSet rows = rowsOf({r});
        // IDEntrada is taken from the third argument. Region 7.0 becomes "7", and the 31-character
        // region name is cut to 30. A 16-character number is kept, and cut to 15 only with the
        // last argument true.
        const TClienteRastreador c = TClienteRastreador::fromRow(rows, 0, QStringLiteral("I"));
        QCOMPARE(c.IDEntrada, QStringLiteral("I"));
        QCOMPARE(c.CNPJ, QStringLiteral("42"));
        QCOMPARE(c.Nome, QString(50, u'N'));
        QCOMPARE(c.Endereco, QStringLiteral("Rua das Flores, 100"));
        QCOMPARE(c.Numero, QString(16, u'9'));
        QCOMPARE(c.Cidade, QStringLiteral("São Paulo"));
        QCOMPARE(c.EstadoUF, QStringLiteral("SP"));
        QCOMPARE(c.CodRegiao, QStringLiteral("7"));
        QCOMPARE(c.DescRegiao, QString(30, u'G'));
        QCOMPARE(c.situacaoIntegracao, QStringLiteral("E"));
        QCOMPARE(c.Interfac, QString());
        QCOMPARE(TClienteRastreador::fromRow(rows, 0, QStringLiteral("A"), true).Numero, QString(15, u'9'));
    }

    // Counts days from 30/12/1899, with the time of day as a fraction. 1/3/1900 is 1+31+29 days
    // later, which is 61. 18:00 adds 0.75 to the day's 46369.
    void serialDates()
    {
        QCOMPARE(serialDate(QVariant()), 0.0);
        QCOMPARE(serialDate(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(serialDate(QDate(1900, 3, 1)), 61.0);
        QCOMPARE(serialDate(QDateTime(QDate(2026, 12, 13), QTime(18, 0))), 46369.75);
    }

    // Client 42 appears in rows 0 and 2 under two names. Only one client is kept, with the name
    // from its first row, while the three orders stay in row order.
    void sameClientTwiceGivesOneClient()
    {
        Row first;
        Row second;
        second.order = 1002;
        second.corporateName = QStringLiteral("Outro nome do mesmo cliente");
        Row other;
        other.order = 999;
        other.client = 5;
        const frame::RowSet rows = rowsOf({first, other, second});

        ListaPedidosRoteirizador listaPedidos;
        ListaClientesRoteirizador listaClientes;
        for (int row = 0; row < rows.rowCount(); ++row)
            adicionaPedidoCliente(listaPedidos, listaClientes, rows, row);

        QCOMPARE(listaPedidos.count(), 3);
        QCOMPARE(listaPedidos.chave(0), QStringLiteral("           1001"));
        QCOMPARE(listaPedidos.chave(1), QStringLiteral("            999"));
        QCOMPARE(listaPedidos.chave(2), QStringLiteral("           1002"));
        QCOMPARE(listaClientes.count(), 2);
        QCOMPARE(listaClientes.chave(0), QStringLiteral("             42"));
        QCOMPARE(listaClientes.chave(1), QStringLiteral("              5"));
        QCOMPARE(listaClientes.at(0).nome.trimmed(), QStringLiteral("Padaria São José & Filhos Ltda"));
        // Keys are exact: the unpadded code is not one.
        QVERIFY(listaClientes.contains(QStringLiteral("             42")));
        // Keys are the padded texts, so an unpadded code finds nothing. find gives nullptr for a
        // key it does not find.
        QVERIFY(!listaClientes.contains(QStringLiteral("42")));
        QCOMPARE(listaPedidos.find(QStringLiteral("            999"))->idCliente, QStringLiteral("              5"));
        QCOMPARE(listaPedidos.find(QStringLiteral("999")), nullptr);

        // The Roadnet order list, fed the same rows, gives the same counts and the same order.
        ListaPedidosRoadnet roadnet;
        ListaClientesRoteirizador roadnetClients;
        for (int row = 0; row < rows.rowCount(); ++row)
            adicionaPedidoCliente(roadnet, roadnetClients, rows, row);
        QCOMPARE(roadnet.count(), 3);
        QCOMPARE(roadnetClients.count(), 2);
        QCOMPARE(roadnet.at(2).numeroPedido, QStringLiteral("           1002"));
    }

    // A repeated key keeps both records. Lookups return the first of them, while iteration goes in
    // insertion order through each entry's registro.
    void listKeepsDuplicatesAndFindsTheFirst()
    {
        ListaTransferencia<TPedidoRastreador> lista;
        TPedidoRastreador a;
        a.Nome = QStringLiteral("primeiro");
        TPedidoRastreador b;
        b.Nome = QStringLiteral("segundo");
        lista.append(QStringLiteral("10"), a);
        lista.append(QStringLiteral("10"), b);
        QCOMPARE(lista.count(), 2);
        QCOMPARE(lista.indexOf(QStringLiteral("10")), 0);
        QCOMPARE(lista.find(QStringLiteral("10"))->Nome, QStringLiteral("primeiro"));
        QStringList order;
        for (const auto &entry : lista)
            order << entry.registro->Nome;
        QCOMPARE(order, QStringList({QStringLiteral("primeiro"), QStringLiteral("segundo")}));
        QCOMPARE(lista.indexOf(QStringLiteral("11")), -1);
    }

    // The list owns its records. Moving it neither copies nor destroys them, clear destroys them,
    // and a record added after clear goes when the list leaves scope.
    void listOwnsItsRecords()
    {
        {
            ListaTransferencia<Counted> lista;
            lista.append(QStringLiteral("a"), std::make_unique<Counted>());
            lista.append(QStringLiteral("b"), std::make_unique<Counted>());
            QCOMPARE(Counted::alive, 2);
            ListaTransferencia<Counted> moved = std::move(lista);
            QCOMPARE(Counted::alive, 2);
            moved.clear();
            QCOMPARE(Counted::alive, 0);
            QVERIFY(moved.isEmpty());
            QVERIFY(!moved.contains(QStringLiteral("a")));
            moved.append(QStringLiteral("c"), std::make_unique<Counted>());
        }
        QCOMPARE(Counted::alive, 0);
    }
};

QTEST_GUILESS_MAIN(TestTransferRecords)
#include "tst_transferrecords.moc"
