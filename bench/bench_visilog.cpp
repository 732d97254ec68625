// Visilog's order workbook of 10 000 orders, against writing the same cells
// as a CSV file, in the same run.
#include "benchutil.h"
#include "planners/visilog/planilhasvisilog.h"

#include "frame/core/userio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

using NoMessages = bench::QuietMessages;
using QuietProgress = bench::NoProgress;

constexpr int kOrders = 10000;
constexpr int kColumns = 24; // the order sheet's



// What a run builds: every order of a different client, a tenth without a
// delivery date, accents in the names and places.
ListaPedidosRastreador orders()
{
    const QStringList bairros = {"Centro", "Jardim América", "Vila São João", "Boa Vista", "Água Verde"};
    const QStringList cidades = {"Curitiba", "São Paulo", "Florianópolis", "Porto Alegre"};
    ListaPedidosRastreador lista;
    for (int i = 0; i < kOrders; ++i) {
        TPedidoRastreador r;
        r.Documento = QString::number(500000 + i);
        r.CNPJCliente = QString::number(1000 + (i * 7919) % 20000);
        r.Nome = QStringLiteral("Padaria São José %1").arg(r.CNPJCliente);
        r.DTPrevistaOperacao = i % 10 == 0 ? 0 : 46369 + i % 60;
        r.Peso = (i % 5000) * 1.25 + 0.37;
        r.Volume = i % 300;
        r.Valor = (i % 10000) * 3.5 + 0.99;
        r.TempoServico = 20;
        r.Endereco = QStringLiteral("Rua das Palmeiras Imperiais, %1").arg(i % 900);
        r.Numero = QString::number(i % 900);
        r.Bairro = bairros[i % bairros.size()];
        r.Cidade = cidades[i % cidades.size()];
        r.EstadoUF = QStringLiteral("PR");
        r.CEP = QStringLiteral("80%1").arg(i % 1000000, 6, 10, QLatin1Char('0'));
        r.situacaoPedido = QStringLiteral("F");
        r.situacaoIntegracao = QStringLiteral("E");
        lista.append(r.Documento, std::move(r));
    }
    return lista;
}

// The cheapest format there is: the same 24 cells a row as text, built in
// memory and written at once.
void writeCsv(const QString &path, const ListaPedidosRastreador &lista)
{
    const QMetaObject &meta = TPedidoRastreador::staticMetaObject;
    QByteArray out;
    QString line;
    for (const auto &entry : lista) {
        line.clear();
        for (int c = 0; c < kColumns; ++c) {
            if (c)
                line += u';';
            const QVariant v = meta.property(c).readOnGadget(entry.registro.get());
            if (v.typeId() == QMetaType::Double)
                line += QString::number(v.toDouble(), 'g', 15);
            else
                line += v.toString();
        }
        line += QStringLiteral("\r\n");
        out += line.toUtf8();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_visilog: no temporary folder\n");
        return 1;
    }
    const ListaPedidosRastreador lista = orders();
    QuietProgress progress;
    NoMessages messages;
    const QDateTime serverTime(QDate(2026, 12, 13), QTime(10, 15, 30));
    int run = 0;
    try {
        // Best of seven, taking turns, so a passing load weighs on both alike.
        double csv = 1e300, xls = 1e300;
        for (int round = 0; round < 7; ++round) {
            QElapsedTimer t;
            t.start();
            writeCsv(dir.filePath(QStringLiteral("pedidos.csv")), lista);
            csv = std::min(csv, t.nsecsElapsed() / 1e6);

            const QString folder = dir.filePath(QString::number(run++));
            QDir().mkpath(folder);
            t.restart();
            const QString name = geraArquivoRoteirizador(WriterContext{folder, serverTime, progress, messages}, lista);
            xls = std::min(xls, t.nsecsElapsed() / 1e6);
            if (name.isEmpty())
                throw std::runtime_error("no workbook: " + messages.shown.join(u' ').toStdString());
        }
        std::printf("Visilog order workbook of %d orders: %.1f ms, csv %.1f ms, ratio %.2f (target <= 2)\n", kOrders,
                    xls, csv, xls / csv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_visilog: %s\n", e.what());
        return 1;
    }
    return 0;
}
