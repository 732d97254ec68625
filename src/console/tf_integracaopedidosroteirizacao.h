#pragma once

#include "frame/tf_single_form5.h"

namespace nuvra::console {

// The routing console.
class TF_IntegracaoPedidosRoteirizacao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget *parent = nullptr);
};

} // namespace nuvra::console
