/*
 * Takes a layer tree apart depth first, using an explicit stack in place of recursion. Each layer
 * passes through three stages, and its entry stays on the stack while the mask or sublayers pushed
 * above it are finished. A layer therefore leaves its superlayer after its own sublayers have been
 * dealt with.
 */
#include "App/Classes/Animations/Jub/LayerAdditions.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelmo {

namespace {

std::string Address(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

} // namespace

void cleanLayer(CALayer& root, std::ostream& trace)
{
    enum class Stage { kStart, kMaskCleaned, kSublayersCleaned };
    struct Step {
        Ref<CALayer> layer;
        Stage stage;
    };
    std::vector<Step> stack;
    // A layer met twice (masks that name each other) is cleaned once.
    std::unordered_set<const CALayer*> seen;
    stack.push_back({ Ref<CALayer>(root), Stage::kStart });
    seen.insert(&root);
    while (!stack.empty()) {
        // A held copy, not a reference into the stack: the pushes below may move the entries, and
        // the pop would otherwise drop this hold before the last step uses the layer.
        const Ref<CALayer> layer = stack.back().layer;
        const Stage stage = stack.back().stage;
        if (stage == Stage::kStart) {
            trace << "cleaning: " << Address(layer.get()) << "\n";
            trace << "remove all animations\n";
            layer->removeAllAnimations();
            // The stage advances before the mask is pushed, since afterwards back() is the mask's
            // entry.
            stack.back().stage = Stage::kMaskCleaned;
            if (CALayer* mask = layer->mask(); mask && seen.insert(mask).second) {
                trace << "clean mask\n";
                stack.push_back({ Ref<CALayer>(*mask), Stage::kStart });
            }
            continue;
        }
        if (stage == Stage::kMaskCleaned) {
            // This also drops a mask that was skipped above because it had been seen already.
            if (layer->mask()) {
                trace << "remove mask\n";
                layer->setMask(nullptr);
            }
            trace << "drop contents\n";
            layer->setContents(nullptr);
            stack.back().stage = Stage::kSublayersCleaned;
            // Cleaned sublayers remove themselves from the live list, so the loop walks a copy.
            const std::vector<Ref<CALayer>> snapshot = layer->sublayers();
            trace << "clean sublayers: " << snapshot.size() << "\n";
            // Pushed last first, so the first sublayer is cleaned first.
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
                if (seen.insert(it->get()).second)
                    stack.push_back({ *it, Stage::kStart });
            }
            continue;
        }
        stack.pop_back();
        trace << "remove from superlayer\n";
        layer->removeFromSuperlayer();
    }
}

void cleanLayer(CALayer& layer)
{
    cleanLayer(layer, std::cout);
}

} // namespace kelmo
