#pragma once
// The renderer's objects of one kind by id. Ids are handed out counting up from 1, so a slot
// per id finds an object with one index instead of a hash lookup: every instance of every frame
// looks up its mesh and material. A slot costs a pointer whether or not its id is of this kind
// or still alive; an object keeps its address until it is removed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

template <class T>
class IdSlots {
public:
    T* find(std::uint32_t id) { return id < slots_.size() ? slots_[id].get() : nullptr; }
    const T* find(std::uint32_t id) const { return id < slots_.size() ? slots_[id].get() : nullptr; }

    // The object of an id that must be there.
    T& at(std::uint32_t id) { return checked(find(id), id); }
    const T& at(std::uint32_t id) const { return checked(find(id), id); }

    // Places the object under its id, replacing what stood there.
    T& put(std::uint32_t id, T&& object) {
        if (id >= slots_.size())
            slots_.resize(static_cast<std::size_t>(id) + 1);
        slots_[id] = std::make_unique<T>(std::move(object));
        return *slots_[id];
    }

    void erase(std::uint32_t id) {
        if (id < slots_.size())
            slots_[id].reset();
    }

private:
    template <class P>
    static P& checked(P* object, std::uint32_t id) {
        if (object == nullptr)
            throw std::out_of_range("renderer: no object " + std::to_string(id));
        return *object;
    }

    std::vector<std::unique_ptr<T>> slots_;
};

} // namespace eng
