#pragma once
// Labels that show one number each, rewritten every frame so any change
// shows at once without notifications.
#include <string>

#include "engine/object.h"

namespace cumulo {

// Distances: at least five digits with leading zeros, then "M"; the minus
// sign of a negative value goes in front of the zeros.
std::string FormatoMetros(long long value);

class CounterText : public eng::Behaviour {
public:
    void onActivated() override { Refrescar(); }
    // Late, so the label shows this frame's value: the distance counter and
    // the pick-ups change theirs during the frame.
    void onLateFrame() override { Refrescar(); }
    void Refrescar();

protected:
    virtual std::string Texto() const = 0;
};

class GetCoin : public eng::Cloneable<GetCoin, CounterText> {
protected:
    std::string Texto() const override;
};

class GetCorazon : public eng::Cloneable<GetCorazon, CounterText> {
protected:
    std::string Texto() const override;
};

class GetPoderes : public eng::Cloneable<GetPoderes, CounterText> {
protected:
    std::string Texto() const override;
};

class GetPointActual : public eng::Cloneable<GetPointActual, CounterText> {
protected:
    std::string Texto() const override;
};

class GetRecord : public eng::Cloneable<GetRecord, CounterText> {
public:
    void onStart() override { Refrescar(); }

protected:
    std::string Texto() const override;
};

class GetRecorrido : public eng::Cloneable<GetRecorrido, CounterText> {
protected:
    std::string Texto() const override;
};

}  // namespace cumulo
