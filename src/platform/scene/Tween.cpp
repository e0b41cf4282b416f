/*
 * Turns the on/off state of tween triggers into start times, and those times into the pose an
 * object is drawn with. Observe is the only writer of the shared trigger table, keyed by object
 * and then by trigger name; PoseOf reads it and works the pose out afresh on each call. Call
 * Observe first in a frame and give both the same clock, because a trigger that was never observed
 * counts as off.
 */
#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Scene.h"

namespace lumika {

namespace {

bool TriggerOn(const GameObject& object, const std::string& trigger) {
    if (trigger == "@active") {
        return object.ActiveInHierarchy();
    }
    return object.animator && object.animator->GetBool(trigger);
}

float Progress(const Tween& t, double elapsed) {
    // Without a length there is nothing to divide by, so the tween jumps from start to end once
    // the delay has passed.
    if (t.duration <= 0) {
        return elapsed >= t.delay ? 1.0f : 0.0f;
    }
    // With delay 0.5 and duration 2, an elapsed time of 1 gives 0.25; during the delay the value
    // is negative and clamps to 0.
    const double p = (elapsed - t.delay) / t.duration;
    return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

// Eases out, so a look settles softly.
float Ease(float p) {
    return 1 - (1 - p) * (1 - p);
}

}  // namespace

void TweenPlayer::Observe(const Scene& scene, double now) {
    for (GameObject* object : scene.Objects()) {
        if (!object->animator || object->animator->tweens.empty()) {
            continue;
        }
        auto& states = triggers_[object];
        for (const Tween& tween : object->animator->tweens) {
            Trigger& trigger = states[tween.trigger];
            const bool on = TriggerOn(*object, tween.trigger);
            // Only the change from off to on sets the start time, so a held trigger keeps running
            // from its first moment. Tweens sharing a trigger share this entry: the second one
            // finds it already on and leaves the time alone.
            if (on && !trigger.on) {
                trigger.since = now;
            }
            trigger.on = on;
        }
    }
}

TweenPose TweenPlayer::PoseOf(const GameObject& object, double now) const {
    TweenPose pose;
    if (!object.animator || object.animator->tweens.empty()) {
        return pose;
    }
    const auto states = triggers_.find(&object);
    // Per kind, the tween whose trigger came on last decides; with none on, a fade, scale or
    // move rests at its start.
    std::unordered_map<int, const Tween*> latest;
    std::unordered_map<int, double> latestSince;
    std::unordered_map<int, const Tween*> resting;
    for (const Tween& tween : object.animator->tweens) {
        const int kind = static_cast<int>(tween.kind);
        // The first tween listed of a kind supplies its resting look, since try_emplace ignores
        // later ones.
        resting.try_emplace(kind, &tween);
        if (states == triggers_.end()) {
            continue;
        }
        const auto it = states->second.find(tween.trigger);
        if (it == states->second.end() || !it->second.on) {
            continue;
        }
        // On equal start times the tween listed later wins.
        if (!latest.contains(kind) || it->second.since >= latestSince[kind]) {
            latest[kind] = &tween;
            latestSince[kind] = it->second.since;
        }
    }
    for (const auto& [kind, rest] : resting) {
        const bool playing = latest.contains(kind);
        const Tween& t = playing ? *latest[kind] : *rest;
        const double elapsed = playing ? now - latestSince[kind] : 0;
        const float p = playing ? Ease(Progress(t, elapsed)) : 0.0f;
        const float value = t.from + (t.to - t.from) * p;
        switch (t.kind) {
            case Tween::Kind::Fade:
                pose.alpha *= value;
                break;
            case Tween::Kind::Scale:
                pose.scale *= value;
                break;
            case Tween::Kind::Move:
                // The value is the part of the path already covered: with offset (100, 0) and
                // value 0.25, the object is still 75 units from its place.
                pose.offset = pose.offset + t.offset * (1 - value);
                break;
            case Tween::Kind::Shake:
                if (playing && Progress(t, elapsed) < 1) {
                    const double phase = 2 * std::numbers::pi * t.frequency * (elapsed - t.delay);
                    const float fall = 1 - Progress(t, elapsed);
                    pose.offset.x += t.amplitude * fall * static_cast<float>(std::sin(phase));
                }
                break;
            case Tween::Kind::Pulse:
                if (playing) {
                    const double phase = 2 * std::numbers::pi * t.frequency * elapsed;
                    // The sine is shifted into 0 to 1, so amplitude 0.2 swings the factor between
                    // 1 and 1.2.
                    pose.scale *= 1 + t.amplitude * static_cast<float>(0.5 + 0.5 * std::sin(phase));
                }
                break;
            case Tween::Kind::Bob:
                // To the far end and back, over and over: a finger tapping.
                if (playing) {
                    const double phase = 2 * std::numbers::pi * t.frequency * elapsed;
                    pose.offset =
                        pose.offset + t.offset * static_cast<float>(0.5 - 0.5 * std::cos(phase));
                }
                break;
            case Tween::Kind::Spin:
                if (playing) {
                    pose.rotation += static_cast<float>(-t.frequency * elapsed);
                }
                break;
        }
    }
    return pose;
}

}  // namespace lumika
