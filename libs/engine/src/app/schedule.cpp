/*
 * Collects systems with their ordering constraints and conditions, works out one running order and
 * runs the systems in it. Registration only stores data and sets dirty_; the next call to order or
 * run then rebuilds order_ and gated_by_ from nodes_, edges_ and sets_. A run walks order_ and
 * lets a system go only when the conditions of its sets, and after them its own, hold. Systems and
 * sets are referred to by their index in nodes_ and sets_, so those positions have to stay put
 * between a build and the runs that use it.
 */
#include "eng/app/schedule.hpp"

#include "eng/app/system_timings.hpp"
#include "eng/diagnostics/log.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <queue>

namespace eng {

// The returned index is what add_edge expects, and it also breaks ties: of two systems free to
// run, the lower index goes first. The key is what a system target is compared with in resolve.
std::size_t Schedule::add(std::unique_ptr<SystemBase> system, std::uintptr_t key) {
    Node n;
    n.system = std::move(system);
    n.key = key;
    nodes_.push_back(std::move(n));
    dirty_ = true;
    return nodes_.size() - 1;
}

// System i runs before system j. The indices are used unchecked when the order is built, so both
// must name added systems by then.
void Schedule::add_edge(std::size_t i, std::size_t j) {
    edges_.emplace_back(i, j);
    dirty_ = true;
}

// Finds the set's entry or appends an empty one. Writing through the reference does not set
// dirty_, so a caller that keeps it past the next build must call this again before changing
// anything.
Schedule::SetConfig& Schedule::set_config(SetId id) {
    // Callers are about to change the set's conditions or ordering.
    dirty_ = true;
    for (SetConfig& s : sets_) {
        if (s.id == id) {
            return s;
        }
    }
    sets_.push_back(SetConfig{id, {}, {}, {}});
    return sets_.back();
}

// Appends to out without clearing it, in registration order. A target that matches nothing adds
// nothing, so a constraint on an absent system or set has no effect.
void Schedule::resolve(const OrderTarget& t, std::vector<std::size_t>& out) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (t.is_set ? std::find(n.sets.begin(), n.sets.end(), t.set) != n.sets.end() : n.key == t.system) {
            out.push_back(i);
        }
    }
}

// Gathers the constraints as a graph, sorts it, then notes which sets gate each system. For every
// system, next holds those that must follow it and incoming counts the edges still holding it
// back.
void Schedule::build_order(World& world) {
    const std::size_t n = nodes_.size();
    std::vector<std::vector<std::size_t>> next(n);
    std::vector<std::size_t> incoming(n, 0);
    auto edge = [&](std::size_t a, std::size_t b) {
        // A set ordered against a target that includes its own members would make a system wait
        // for itself, so such edges are dropped. A repeated edge does no harm: it is counted twice
        // here and taken off twice in the sort.
        if (a != b) {
            next[a].push_back(b);
            ++incoming[b];
        }
    };
    for (auto [a, b] : edges_) {
        edge(a, b);
    }
    std::vector<std::size_t> targets;
    auto order_members = [&](const std::vector<std::size_t>& members, const std::vector<OrderTarget>& before,
                             const std::vector<OrderTarget>& after) {
        // Every member is tied to every match of the target: two members placed after a set of
        // three systems give six edges.
        for (const OrderTarget& t : after) {
            targets.clear();
            resolve(t, targets);
            for (std::size_t m : members) {
                for (std::size_t x : targets) {
                    edge(x, m);
                }
            }
        }
        for (const OrderTarget& t : before) {
            targets.clear();
            resolve(t, targets);
            for (std::size_t m : members) {
                for (std::size_t x : targets) {
                    edge(m, x);
                }
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        order_members({i}, nodes_[i].before, nodes_[i].after);
    }
    for (const SetConfig& s : sets_) {
        std::vector<std::size_t> members;
        resolve(OrderTarget{true, s.id, 0}, members);
        order_members(members, s.before, s.after);
    }

    // Kahn's algorithm, always taking the earliest-registered ready system.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    // With systems 0, 1 and 2 and the single edge 2 to 0, ready starts as 1 and 2; taking 2 frees
    // 0, and the order becomes 1, 2, 0.
    for (std::size_t i = 0; i < n; ++i) {
        if (incoming[i] == 0) {
            ready.push(i);
        }
    }
    order_.clear();
    std::vector<bool> placed(n, false);
    while (order_.size() < n) {
        if (ready.empty()) {
            // A cycle: report it and place the rest in registration order.
            std::string names;
            // The unplaced systems are those on a cycle and also those that wait for one, so both
            // kinds are named.
            for (std::size_t i = 0; i < n; ++i) {
                if (!placed[i]) {
                    names += (names.empty() ? "" : ", ") + nodes_[i].system->name;
                }
            }
            log_warn(world, "schedule " + name_ + ": ordering constraints form a cycle among " + names +
                                "; running them in registration order");
            for (std::size_t i = 0; i < n; ++i) {
                if (!placed[i]) {
                    order_.push_back(i);
                    placed[i] = true;
                }
            }
            break;
        }
        std::size_t i = ready.top();
        ready.pop();
        order_.push_back(i);
        placed[i] = true;
        for (std::size_t j : next[i]) {
            if (--incoming[j] == 0) {
                ready.push(j);
            }
        }
    }
    gated_by_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < sets_.size(); ++k) {
            const auto& sets = nodes_[i].sets;
            // Sets without conditions are left out, so that a run looks only at sets able to hold
            // a system back.
            if (!sets_[k].conditions.empty() &&
                std::find(sets.begin(), sets.end(), sets_[k].id) != sets.end()) {
                gated_by_[i].push_back(k);
            }
        }
    }
    dirty_ = false;
}

const std::vector<std::size_t>& Schedule::order(World& world) {
    if (dirty_) {
        build_order(world);
    }
    return order_;
}

void Schedule::run(World& world) {
    if (dirty_) {
        build_order(world);
    }
    // Set conditions are evaluated once per run, when the first member is reached.
    set_verdict_.assign(sets_.size(), -1);
    // Looked up once per run, so figures added by a system during this run are first filled in the
    // next one.
    const bool timed = world.has_resource<SystemTimings>();
    for (std::size_t i : order_) {
        Node& node = nodes_[i];
        bool go = true;
        for (std::size_t k : gated_by_[i]) {
            // A verdict is -1 until evaluated, then 0 or 1, and all later members of the set share
            // it even if the world has changed since.
            if (set_verdict_[k] < 0) {
                bool all = true;
                for (auto& c : sets_[k].conditions) {
                    // The call stands left of && so that each condition of the set runs even after
                    // one has failed; swapping the operands would skip the rest.
                    all = run_system(world, *c) && all;
                }
                set_verdict_[k] = all ? 1 : 0;
            }
            if (set_verdict_[k] == 0) {
                go = false;
                break;
            }
        }
        for (auto& c : node.conditions) {
            // A system's own conditions, unlike a set's, stop at the first that fails, and none of
            // them runs when a set has already said no.
            if (!go) {
                break;
            }
            go = run_system(world, *c);
        }
        if (go && timed) {
            const auto start = std::chrono::steady_clock::now();
            run_system(world, *node.system);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            // Looked up again: the system may have removed the figures.
            if (auto* timings = world.get_resource<SystemTimings>())
                timings->add(name_, node.system->name, took.count());
        } else if (go) {
            run_system(world, *node.system);
        }
    }
}

} // namespace eng
