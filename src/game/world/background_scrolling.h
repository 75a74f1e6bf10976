#pragma once
// The endless backdrop: three stacked tiles recycled around the camera.
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

class ScrollingObject : public eng::Cloneable<ScrollingObject, eng::Behaviour> {
public:
    eng::CompRef<eng::Camera> mainCamera;  // taken from the engine at start
    eng::ObjRef f1;                        // bottom tile
    eng::ObjRef f2;                        // middle tile
    eng::ObjRef f3;                        // top tile

    void onStart() override;
    void onFrame() override;

    // Bottom tile to the top.
    void SpawnBackground();
    // Top tile to the bottom.
    void SpawnBackground2();

    float tileLength() const { return length; }

private:
    eng::ObjRef temp;
    float length = 0;
};

// A speed setting for the backdrop; nothing reads it and it moves nothing.
class ParallaxEffect : public eng::Cloneable<ParallaxEffect, eng::Behaviour> {
public:
    float movingSpeed = 10;
};

}  // namespace cumulo
