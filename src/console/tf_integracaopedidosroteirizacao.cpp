#include "console/tf_integracaopedidosroteirizacao.h"

namespace nuvra::console {

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget *parent) : frame::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(QStringLiteral("Integração Roteirização"));
    resize(1100, 700);
}

} // namespace nuvra::console
