#pragma once
// A schedule: systems in a fixed, deterministic order. The order is registration order, changed
// only as far as the before / after / chain constraints require (a stable topological sort:
// among systems free to run, the earliest registered goes first). Systems run one at a time;
// each one's commands are applied before the next starts.

#include "eng/app/schedule_label.hpp"
#include "eng/ecs/system.hpp"
#include "eng/ecs/world.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// What before / after point at: a system (by function or callable type) or a set.
struct OrderTarget {
    bool is_set = false;
    SetId set;
    std::uintptr_t system = 0;
};

namespace detail {
template <class X>
concept CallableClass = std::is_class_v<X> && requires {
    &X::operator();
};

template <class X>
OrderTarget order_target(const X& x) {
    if constexpr (std::is_pointer_v<X> || std::is_function_v<X> || CallableClass<X> ||
                  IsNamedSystem<X>::value) {
        return OrderTarget{false, {}, system_key_of(x)};
    } else {
        return OrderTarget{true, set_id(x), 0};
    }
}
} // namespace detail

class Schedule {
public:
    struct Node {
        std::unique_ptr<SystemBase> system;
        std::uintptr_t key = 0;
        std::vector<std::unique_ptr<SystemBase>> conditions;
        std::vector<SetId> sets;
        std::vector<OrderTarget> before;
        std::vector<OrderTarget> after;
    };
    struct SetConfig {
        SetId id;
        std::vector<std::unique_ptr<SystemBase>> conditions;
        std::vector<OrderTarget> before;
        std::vector<OrderTarget> after;
    };

    explicit Schedule(std::string name) : name_(std::move(name)) {}

    std::size_t add(std::unique_ptr<SystemBase> system, std::uintptr_t key);
    // Node i must run before node j.
    void add_edge(std::size_t i, std::size_t j);
    SetConfig& set_config(SetId id);

    Node& node(std::size_t i) { return nodes_[i]; }
    std::size_t size() const { return nodes_.size(); }
    const std::string& name() const { return name_; }
    void mark_dirty() { dirty_ = true; }

    // Runs every system whose conditions (its own and its sets') hold.
    void run(World& world);

    // The resolved order, as node indices (resolving it if needed).
    const std::vector<std::size_t>& order(World& world);

private:
    void build_order(World& world);
    void resolve(const OrderTarget& t, std::vector<std::size_t>& out) const;

    std::string name_;
    std::vector<Node> nodes_;
    std::vector<SetConfig> sets_;
    std::vector<std::pair<std::size_t, std::size_t>> edges_;
    std::vector<std::size_t> order_;
    // For each node, the indices into sets_ of its sets that carry run conditions.
    std::vector<std::vector<std::size_t>> gated_by_;
    std::vector<signed char> set_verdict_; // per run: -1 not yet evaluated, 0 / 1
    bool dirty_ = true;
};

// Returned by App::add_systems: adjusts the systems just added (all of them at once).
class SystemConfigs {
public:
    SystemConfigs(Schedule& schedule, std::vector<std::size_t> nodes)
        : schedule_(&schedule), nodes_(std::move(nodes)) {}

    // Every system of the group runs only when `condition` holds (evaluated per system).
    template <class C>
    SystemConfigs& run_if(C condition) {
        for (std::size_t n : nodes_) {
            schedule_->node(n).conditions.push_back(make_system(condition));
        }
        schedule_->mark_dirty();
        return *this;
    }
    template <class S>
    SystemConfigs& in_set(const S& set) {
        for (std::size_t n : nodes_) {
            schedule_->node(n).sets.push_back(set_id(set));
        }
        schedule_->mark_dirty();
        return *this;
    }
    template <class X>
    SystemConfigs& after(const X& target) {
        for (std::size_t n : nodes_) {
            schedule_->node(n).after.push_back(detail::order_target(target));
        }
        schedule_->mark_dirty();
        return *this;
    }
    template <class X>
    SystemConfigs& before(const X& target) {
        for (std::size_t n : nodes_) {
            schedule_->node(n).before.push_back(detail::order_target(target));
        }
        schedule_->mark_dirty();
        return *this;
    }
    // The systems of the group run one after another in the order given.
    SystemConfigs& chain() {
        for (std::size_t i = 1; i < nodes_.size(); ++i) {
            schedule_->add_edge(nodes_[i - 1], nodes_[i]);
        }
        return *this;
    }
    // Names the group's systems for log messages (a group of several gets "name#1", ...).
    SystemConfigs& named(const std::string& name) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            schedule_->node(nodes_[i]).system->name =
                nodes_.size() == 1 ? name : name + "#" + std::to_string(i + 1);
        }
        return *this;
    }

    const std::vector<std::size_t>& nodes() const { return nodes_; }

private:
    Schedule* schedule_;
    std::vector<std::size_t> nodes_;
};

// Returned by App::configure_sets: conditions and ordering for a whole set.
class SetConfigs {
public:
    SetConfigs(Schedule& schedule, SetId id) : schedule_(&schedule), id_(id) {}

    // Members run only when `condition` holds; it is evaluated once per schedule run.
    template <class C>
    SetConfigs& run_if(C condition) {
        schedule_->set_config(id_).conditions.push_back(make_system(condition));
        return *this;
    }
    template <class X>
    SetConfigs& after(const X& target) {
        schedule_->set_config(id_).after.push_back(detail::order_target(target));
        schedule_->mark_dirty();
        return *this;
    }
    template <class X>
    SetConfigs& before(const X& target) {
        schedule_->set_config(id_).before.push_back(detail::order_target(target));
        schedule_->mark_dirty();
        return *this;
    }

private:
    Schedule* schedule_;
    SetId id_;
};

} // namespace eng
