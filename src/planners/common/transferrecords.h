#pragma once

#include "planners/common/listatransferencia.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>

namespace nuvra::frame {
class RowSet;
}

// The records an export run builds from the ticked rows of the console's
// pending or sent list, one per order and one per distinct client. Fields
// are properties in the order the planners' layouts list them, so the
// workbook writers can walk them through staticMetaObject. A fresh record
// has empty texts and zero numbers; fromRow fills it from a list row
// (fields of the pending and sent lists have the same names).
namespace nuvra::planners {

// An order for the PathFind and generic-planner layouts; key numeroPedido.
class TPedidoRoteirizador {
    Q_GADGET
    Q_PROPERTY(QString idCliente MEMBER idCliente)
    Q_PROPERTY(QString numeroPedido MEMBER numeroPedido)
    Q_PROPERTY(QString pedidoInativo MEMBER pedidoInativo)
    Q_PROPERTY(QString peso MEMBER peso)
    Q_PROPERTY(QString volume MEMBER volume)
    Q_PROPERTY(QString situacaoPedido MEMBER situacaoPedido)
    Q_PROPERTY(QString situacaoIntegracao MEMBER situacaoIntegracao)
public:
    QString idCliente;     // CODIGO_CLIENTE, right-aligned in 15
    QString numeroPedido;  // SEQUENCIAL_PEDIDO, right-aligned in 15
    QString pedidoInativo; // "S" when cancelled, else one space
    QString peso;          // TOTAL_PESO as "000000000.000000"
    QString volume;        // TOTAL_QTDE as "000000000.000000"
    QString situacaoPedido;
    QString situacaoIntegracao;

    static TPedidoRoteirizador fromRow(const frame::RowSet &rows, int row);
};

// An order for the Roadnet layout; key numeroPedido. No writer reads the
// representative, weight, quantity, value or date: the Roadnet files take
// them from the database.
class TPedidoRoadnet {
    Q_GADGET
    Q_PROPERTY(QString numeroPedido MEMBER numeroPedido)
    Q_PROPERTY(QString codigoCliente MEMBER codigoCliente)
    Q_PROPERTY(QString codigoRepresentante MEMBER codigoRepresentante)
    Q_PROPERTY(QString nomeRepresentante MEMBER nomeRepresentante)
    Q_PROPERTY(QString peso MEMBER peso)
    Q_PROPERTY(QString quantidade MEMBER quantidade)
    Q_PROPERTY(QString valor MEMBER valor)
    Q_PROPERTY(QString dataEntrega MEMBER dataEntrega)
    Q_PROPERTY(QString situacaoPedido MEMBER situacaoPedido)
    Q_PROPERTY(QString situacaoIntegracao MEMBER situacaoIntegracao)
public:
    QString numeroPedido;
    QString codigoCliente;
    QString codigoRepresentante;
    QString nomeRepresentante;
    QString peso;       // "0.000"
    QString quantidade; // "0.00"
    QString valor;      // "0.00"
    QString dataEntrega;
    QString situacaoPedido;
    QString situacaoIntegracao;

    // reenvio: a row of the sent list, which has no representative.
    static TPedidoRoadnet fromRow(const frame::RowSet &rows, int row, bool reenvio = false);
};

// A client for the PathFind, Roadnet and generic-planner layouts; key id.
class TClienteRoteirizador {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString nome MEMBER nome)
    Q_PROPERTY(QString endereco MEMBER endereco)
    Q_PROPERTY(QString cidade MEMBER cidade)
    Q_PROPERTY(QString estado MEMBER estado)
    Q_PROPERTY(QString cep MEMBER cep)
    Q_PROPERTY(QString telefone MEMBER telefone)
    Q_PROPERTY(QString fax MEMBER fax)
public:
    QString id;       // right-aligned in 15
    QString nome;     // left-aligned in 60
    QString endereco; // left-aligned in 50
    QString cidade;   // left-aligned in 30
    QString estado;   // the state's name, left-aligned in 20
    QString cep;      // right-aligned in 10
    QString telefone; // right-aligned in 20
    QString fax;      // right-aligned in 20

    static TClienteRoteirizador fromRow(const frame::RowSet &rows, int row);
};

// An order for Visilog; key Documento. Fields in the order sheet's column
// order, the two situations last.
class TPedidoRastreador {
    Q_GADGET
    Q_PROPERTY(QString Documento MEMBER Documento)
    Q_PROPERTY(QString CNPJCliente MEMBER CNPJCliente)
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString DTRegistro MEMBER DTRegistro)
    Q_PROPERTY(double DTPrevistaOperacao MEMBER DTPrevistaOperacao)
    Q_PROPERTY(double Peso MEMBER Peso)
    Q_PROPERTY(double Volume MEMBER Volume)
    Q_PROPERTY(double Valor MEMBER Valor)
    Q_PROPERTY(double TempoServico MEMBER TempoServico)
    Q_PROPERTY(double InicioJanela MEMBER InicioJanela)
    Q_PROPERTY(double FimJanela MEMBER FimJanela)
    Q_PROPERTY(QString Endereco MEMBER Endereco)
    Q_PROPERTY(QString Numero MEMBER Numero)
    Q_PROPERTY(QString Bairro MEMBER Bairro)
    Q_PROPERTY(QString Cidade MEMBER Cidade)
    Q_PROPERTY(QString EstadoUF MEMBER EstadoUF)
    Q_PROPERTY(QString CEP MEMBER CEP)
    Q_PROPERTY(QString Complemento MEMBER Complemento)
    Q_PROPERTY(QString Referencia MEMBER Referencia)
    Q_PROPERTY(double Longitude MEMBER Longitude)
    Q_PROPERTY(double Latitude MEMBER Latitude)
    Q_PROPERTY(QString Obs MEMBER Obs)
    Q_PROPERTY(QString TipoTrans MEMBER TipoTrans)
    Q_PROPERTY(QString TipoOperacao MEMBER TipoOperacao)
    Q_PROPERTY(QString situacaoPedido MEMBER situacaoPedido)
    Q_PROPERTY(QString situacaoIntegracao MEMBER situacaoIntegracao)
public:
    QString Documento;
    QString CNPJCliente;
    QString Nome;
    QString DTRegistro;
    // Days since 30 December 1899, as spreadsheets count; 0 when unknown.
    double DTPrevistaOperacao = 0;
    double Peso = 0;
    double Volume = 0;
    double Valor = 0;
    double TempoServico = 0;
    double InicioJanela = 0;
    double FimJanela = 0;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Complemento;
    QString Referencia;
    double Longitude = 0;
    double Latitude = 0;
    QString Obs;
    QString TipoTrans;
    QString TipoOperacao;
    QString situacaoPedido;
    QString situacaoIntegracao;

    // reenvio: the sent list's run, which cuts Numero to 15.
    static TPedidoRastreador fromRow(const frame::RowSet &rows, int row, bool reenvio = false);
};

// A client for Visilog; key CNPJ. Fields in the client sheet's column order,
// the situation last.
class TClienteRastreador {
    Q_GADGET
    Q_PROPERTY(QString IDEntrada MEMBER IDEntrada)
    Q_PROPERTY(QString CNPJ MEMBER CNPJ)
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString Endereco MEMBER Endereco)
    Q_PROPERTY(QString Numero MEMBER Numero)
    Q_PROPERTY(QString Referencia MEMBER Referencia)
    Q_PROPERTY(QString Bairro MEMBER Bairro)
    Q_PROPERTY(QString Cidade MEMBER Cidade)
    Q_PROPERTY(QString EstadoUF MEMBER EstadoUF)
    Q_PROPERTY(QString CEP MEMBER CEP)
    Q_PROPERTY(QString Interfac MEMBER Interfac)
    Q_PROPERTY(QString Complemento MEMBER Complemento)
    Q_PROPERTY(double Latitude MEMBER Latitude)
    Q_PROPERTY(double Longitude MEMBER Longitude)
    Q_PROPERTY(QString TipoTransp MEMBER TipoTransp)
    Q_PROPERTY(QString DTRegistro MEMBER DTRegistro)
    Q_PROPERTY(double InicioJanela MEMBER InicioJanela)
    Q_PROPERTY(double FimJanela MEMBER FimJanela)
    Q_PROPERTY(double TempoServico MEMBER TempoServico)
    Q_PROPERTY(QString CodSetor MEMBER CodSetor)
    Q_PROPERTY(QString DescSetor MEMBER DescSetor)
    Q_PROPERTY(QString CodSubSetor MEMBER CodSubSetor)
    Q_PROPERTY(QString DescSubSetor MEMBER DescSubSetor)
    Q_PROPERTY(QString CodRegiao MEMBER CodRegiao)
    Q_PROPERTY(QString DescRegiao MEMBER DescRegiao)
    Q_PROPERTY(QString Obs MEMBER Obs)
    Q_PROPERTY(QString EndereTransp MEMBER EndereTransp)
    Q_PROPERTY(QString NumTransp MEMBER NumTransp)
    Q_PROPERTY(QString CepTransp MEMBER CepTransp)
    Q_PROPERTY(QString BairroTransp MEMBER BairroTransp)
    Q_PROPERTY(QString CidadeTransp MEMBER CidadeTransp)
    Q_PROPERTY(QString EstadoUFTransp MEMBER EstadoUFTransp)
    Q_PROPERTY(QString ComplemTransp MEMBER ComplemTransp)
    Q_PROPERTY(QString NomeTransp MEMBER NomeTransp)
    Q_PROPERTY(double LatitudeTransp MEMBER LatitudeTransp)
    Q_PROPERTY(double LongitudeTransp MEMBER LongitudeTransp)
    Q_PROPERTY(QString situacaoIntegracao MEMBER situacaoIntegracao)
public:
    QString IDEntrada; // "I" new to Visilog, "A" a change
    QString CNPJ;      // the client code
    QString Nome;
    QString Endereco;
    QString Numero;
    QString Referencia;
    QString Bairro;
    QString Cidade;
    QString EstadoUF;
    QString CEP;
    QString Interfac;
    QString Complemento;
    double Latitude = 0;
    double Longitude = 0;
    QString TipoTransp;
    QString DTRegistro;
    double InicioJanela = 0;
    double FimJanela = 0;
    double TempoServico = 0;
    QString CodSetor;
    QString DescSetor;
    QString CodSubSetor;
    QString DescSubSetor;
    QString CodRegiao;
    QString DescRegiao;
    QString Obs;
    QString EndereTransp;
    QString NumTransp;
    QString CepTransp;
    QString BairroTransp;
    QString CidadeTransp;
    QString EstadoUFTransp;
    QString ComplemTransp;
    QString NomeTransp;
    double LatitudeTransp = 0;
    double LongitudeTransp = 0;
    QString situacaoIntegracao;

    // idEntrada: "I" or "A", as the run decides; reenvio cuts Numero to 15.
    static TClienteRastreador fromRow(const frame::RowSet &rows, int row, const QString &idEntrada,
                                      bool reenvio = false);
};

using ListaPedidosRoteirizador = ListaTransferencia<TPedidoRoteirizador>;
using ListaPedidosRoadnet = ListaTransferencia<TPedidoRoadnet>;
using ListaClientesRoteirizador = ListaTransferencia<TClienteRoteirizador>;
using ListaPedidosRastreador = ListaTransferencia<TPedidoRastreador>;
using ListaClientesRastreador = ListaTransferencia<TClienteRastreador>;

// One ticked row of a generic-planner, PathFind or Roadnet run: its order,
// appended without a duplicate check, and its client unless the client's
// key is listed already (a client's first row fixes its values).
void adicionaPedidoCliente(ListaPedidosRoteirizador &listaPedidos, ListaClientesRoteirizador &listaClientes,
                           const frame::RowSet &rows, int row);
void adicionaPedidoCliente(ListaPedidosRoadnet &listaPedidos, ListaClientesRoteirizador &listaClientes,
                           const frame::RowSet &rows, int row, bool reenvio = false);

// A date or date-time as days since 30 December 1899 (time as the
// fraction); 0 for null.
double serialDate(const QVariant &value);

} // namespace nuvra::planners
