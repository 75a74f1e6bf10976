#pragma once
// Labels that show one number each, rewritten every frame so any change
// shows at once without notifications.
#include <string>

#include "engine/object.h"

namespace cumulo {

// Distances: at least five digits with leading zeros, then "M"; the minus
// sign of a negative value goes in front of the zeros.
std::string FormatoMetros(long long value);

class ContadorTexto : public eng::Behaviour {
public:
    void onActivated() override { Refrescar(); }
    // Late, so the label shows this frame's value: the distance counter and
    // the pick-ups change theirs during the frame.
    void onLateFrame() override { Refrescar(); }
    void Refrescar();

protected:
    virtual std::string Texto() const = 0;
};

class GetCoin : public eng::Cloneable<GetCoin, ContadorTexto> {
protected:
    std::string Texto() const override;
};

class GetCorazon : public eng::Cloneable<GetCorazon, ContadorTexto> {
protected:
    std::string Texto() const override;
};

class GetPoderes : public eng::Cloneable<GetPoderes, ContadorTexto> {
protected:
    std::string Texto() const override;
};

class GetPointActual : public eng::Cloneable<GetPointActual, ContadorTexto> {
protected:
    std::string Texto() const override;
};

class GetRecord : public eng::Cloneable<GetRecord, ContadorTexto> {
public:
    void onStart() override { Refrescar(); }

protected:
    std::string Texto() const override;
};

class GetRecorrido : public eng::Cloneable<GetRecorrido, ContadorTexto> {
protected:
    std::string Texto() const override;
};

}  // namespace cumulo
