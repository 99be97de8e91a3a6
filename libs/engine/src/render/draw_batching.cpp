/*
 * Sorts draw items and merges neighbours that share mesh, material and program into batches. A
 * batch refers to its items by first index and count, so the sorted list must stay unchanged while
 * the batches are in use.
 */
#include "eng/render/draw_batching.hpp"

#include <algorithm>
#include <tuple>

namespace eng {
namespace {

void merge_runs(const std::vector<DrawItem>& items, std::vector<DrawBatch>& batches) {
    batches.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        // A solo item neither joins a batch nor lets the next item join its own. A non-empty batch
        // list means i is at least 1, so items[i - 1] exists.
        if (!batches.empty() && !it.solo && !items[i - 1].solo && batches.back().mesh == it.mesh &&
            batches.back().material == it.material && batches.back().program == it.program) {
            ++batches.back().count;
        } else {
            batches.push_back(DrawBatch{it.mesh, it.material, it.program, i, 1});
        }
    }
}

} // namespace

void batch_opaque(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches) {
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.program, a.material, a.mesh, a.view_depth, a.instance) <
               std::tie(b.program, b.material, b.mesh, b.view_depth, b.instance);
    });
    merge_runs(items, batches);
}

void batch_transparent(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches) {
    // Farthest first for blending; equal depths keep their incoming order.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.view_depth > b.view_depth; });
    merge_runs(items, batches);
}

} // namespace eng
