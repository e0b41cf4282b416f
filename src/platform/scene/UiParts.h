#pragma once

// The optional parts an object may carry. They are plain data the game sets and the renderer,
// hit testing and layout read; only components (Component.h) get lifecycle calls.
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/Button.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/EventSystem.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutGroups.h"
#include "platform/scene/ParticleAttractor.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Text.h"
