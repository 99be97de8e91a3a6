/*
 * Reads glTF accessors into plain vectors of floats or unsigned integers, checking indices and
 * byte ranges from the file before the bytes are read. layout_of() works out the shape of an
 * element, checked_span() shows that the elements fit their buffer view and buffer, and the
 * readers then step through them and convert each component. Sparse float data is laid over the
 * base values afterwards. Failures come back as text that names the accessor.
 */
#include "gltf_accessor_read.hpp"

#include <algorithm>
#include <cstring>

namespace eng::gltf {

namespace {

// Bytes per component. 0 marks a type the readers cannot handle, which layout_of() turns into an
// error.
int component_size(int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

int type_components(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
    // Both count as four, so a caller that allows 4 components accepts either.
    case TINYGLTF_TYPE_MAT2:
        return 4;
    case TINYGLTF_TYPE_MAT3:
        return 9;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

std::string where(int accessor) {
    return "accessor " + std::to_string(accessor);
}

// Checked view of elements stored in one buffer view.
struct Span {
    // Points into the model's own buffer, so a span must not outlive the model or a change to that
    // buffer.
    const std::uint8_t* base = nullptr;
    // Bytes from the start of one element to the start of the next.
    std::size_t stride = 0;
    std::size_t count = 0;
};

// The checks build on each other: the view must exist before its buffer is looked up, and the view
// must fit the buffer before the elements are measured against the view. A forced_stride other
// than 0 overrides the view's own stride.
ew::Result<Span, std::string> checked_span(const tinygltf::Model& model, int view_index, std::size_t offset,
                                           std::size_t count, std::size_t element_size,
                                           std::size_t forced_stride, const std::string& what) {
    if (view_index < 0 || static_cast<std::size_t>(view_index) >= model.bufferViews.size())
        return ew::err(what + " names a missing buffer view");
    const auto& view = model.bufferViews[static_cast<std::size_t>(view_index)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        return ew::err(what + " names a missing buffer");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    // Comparing with the remainder avoids adding two numbers from the file, which could wrap. The
    // subtraction cannot go below zero because the offset was tested first.
    if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
        return ew::err(what + ": its buffer view runs past the end of the buffer");
    // A view that states no stride holds its elements packed end to end.
    std::size_t stride =
        forced_stride != 0 ? forced_stride : (view.byteStride != 0 ? view.byteStride : element_size);
    // As callers pass an element size above 0, this also keeps the division below from dividing by
    // zero.
    if (stride < element_size)
        return ew::err(what + ": the byte stride is smaller than an element");
    // With byteLength 100, offset 4, element size 12 and stride 16 the quotient is 84 / 16 = 5, so
    // 6 elements fit (the last ends at 96) and 7 are refused. An empty accessor reads no bytes and
    // needs no check.
    if (count > 0) {
        // offset + stride × (count − 1) + element_size ≤ byteLength, without overflow.
        if (offset > view.byteLength || element_size > view.byteLength - offset ||
            (count - 1) > (view.byteLength - offset - element_size) / stride)
            return ew::err(what + " runs past the end of its buffer view");
    }
    // Both offsets are already in base, so readers add only i * stride.
    return Span{buffer.data.data() + view.byteOffset + offset, stride, count};
}

// Normalised bytes and shorts map to 0..1, or to -1..1 when signed; other values are converted as
// they are.
float component_as_float(const std::uint8_t* p, int type, bool normalised) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // File data may sit at any address, so values wider than a byte are copied out rather than
        // read through a cast pointer.
        std::memcpy(&f, p, 4);
        return f;
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        auto v = static_cast<std::int8_t>(*p);
        // -128 / 127 falls slightly below -1, hence the lower bound; -32768 does the same for
        // shorts.
        return normalised ? std::max(static_cast<float>(v) / 127.0f, -1.0f) : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalised ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalised ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalised ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
    }
    // 32-bit integers ignore the normalised flag, and above 2^24 a float cannot hold each of them
    // exactly.
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
    case TINYGLTF_COMPONENT_TYPE_INT: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
    }
    // Not reached from read_floats(), as layout_of() has refused types without a known size.
    default:
        return 0.0f;
    }
}

// Signed and float types are an error instead of being converted, since the results serve as
// indices and other whole numbers.
ew::Result<std::uint32_t, std::string> component_as_uint(const std::uint8_t* p, int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return std::uint32_t{*p};
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return std::uint32_t{v};
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return ew::err(std::string("integer data must be unsigned bytes, shorts or ints"));
    }
}

struct Layout {
    // Borrowed from the model, like the base of a Span.
    const tinygltf::Accessor* accessor = nullptr;
    int components = 0;
    // Bytes of one element without padding: three floats make 12.
    std::size_t element_size = 0;
};

ew::Result<Layout, std::string> layout_of(const tinygltf::Model& model, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        return ew::err(where(index) + " does not exist");
    const auto& a = model.accessors[static_cast<std::size_t>(index)];
    int size = component_size(a.componentType);
    int comps = type_components(a.type);
    if (size == 0 || comps == 0)
        return ew::err(where(index) + " has an unknown component or element type");
    return Layout{&a, comps, static_cast<std::size_t>(size) * static_cast<std::size_t>(comps)};
}

} // namespace

// Needs only a known layout. The data is not checked, so a count does not promise that reading
// will succeed.
ew::Result<std::size_t, std::string> accessor_count(const tinygltf::Model& model, int accessor) {
    auto layout = layout_of(model, accessor);
    if (!layout.ok())
        return ew::err(std::move(layout).error());
    return layout.value().accessor->count;
}

// Fills the base values first and then replaces the sparse elements, so the order of the two
// blocks matters. The result is flat, with element i starting at i * components.
ew::Result<std::vector<float>, std::string>
read_floats(const tinygltf::Model& model, int index, std::vector<int> allowed_components, int* components) {
    auto layout_r = layout_of(model, index);
    if (!layout_r.ok())
        return ew::err(std::move(layout_r).error());
    Layout layout = layout_r.value();
    const auto& a = *layout.accessor;
    if (std::find(allowed_components.begin(), allowed_components.end(), layout.components) ==
        allowed_components.end())
        return ew::err(where(index) + " has elements of the wrong size");
    // Set before the data is checked, so it may hold a value even when the call fails later.
    if (components)
        *components = layout.components;
    const int comp_size = component_size(a.componentType);
    const auto n = static_cast<std::size_t>(layout.components);
    std::vector<float> out;
    // The count comes from the file and decides the allocation, so it is bounded before memory is
    // asked for.
    if (a.count > (std::size_t{1} << 28))
        return ew::err(where(index) + " is implausibly large");
    // An accessor without a buffer view stands for zeros, which sparse values may then partly
    // replace.
    out.assign(a.count * n, 0.0f);
    if (a.bufferView >= 0) {
        auto span =
            checked_span(model, a.bufferView, a.byteOffset, a.count, layout.element_size, 0, where(index));
        if (!span.ok())
            return ew::err(std::move(span).error());
        for (std::size_t i = 0; i < a.count; ++i) {
            const std::uint8_t* e = span.value().base + i * span.value().stride;
            for (std::size_t c = 0; c < n; ++c)
                out[i * n + c] = component_as_float(e + c * static_cast<std::size_t>(comp_size),
                                                    a.componentType, a.normalized);
        }
    }
    if (a.sparse.isSparse) {
        // A negative count would become a huge one in the cast below.
        if (a.sparse.count < 0 || static_cast<std::size_t>(a.sparse.count) > a.count)
            return ew::err(where(index) + " has a bad sparse count");
        auto count = static_cast<std::size_t>(a.sparse.count);
        int index_size = component_size(a.sparse.indices.componentType);
        // These offsets are signed as well and are cast to unsigned for the range check.
        if (index_size == 0 || a.sparse.indices.byteOffset < 0 || a.sparse.values.byteOffset < 0)
            return ew::err(where(index) + " has bad sparse data");
        // Sparse indices and values are read as tightly packed, so their element size is forced as
        // the stride whatever the view says.
        auto indices = checked_span(model, a.sparse.indices.bufferView,
                                    static_cast<std::size_t>(a.sparse.indices.byteOffset), count,
                                    static_cast<std::size_t>(index_size),
                                    static_cast<std::size_t>(index_size), where(index) + " sparse indices");
        if (!indices.ok())
            return ew::err(std::move(indices).error());
        auto values = checked_span(model, a.sparse.values.bufferView,
                                   static_cast<std::size_t>(a.sparse.values.byteOffset), count,
                                   layout.element_size, layout.element_size, where(index) + " sparse values");
        if (!values.ok())
            return ew::err(std::move(values).error());
        for (std::size_t i = 0; i < count; ++i) {
            auto target = component_as_uint(indices.value().base + i * indices.value().stride,
                                            a.sparse.indices.componentType);
            // Signed index types have a known size and get this far, but fail in
            // component_as_uint(). The bound keeps the write inside out.
            if (!target.ok() || target.value() >= a.count)
                return ew::err(where(index) + " has a sparse index out of range");
            const std::uint8_t* e = values.value().base + i * values.value().stride;
            // Replaces whole elements, in the accessor's own component type. If an index occurs
            // twice, the later value stays.
            for (std::size_t c = 0; c < n; ++c)
                out[target.value() * n + c] = component_as_float(e + c * static_cast<std::size_t>(comp_size),
                                                                 a.componentType, a.normalized);
        }
    }
    return out;
}

// Unlike read_floats(), takes exactly one element size and no sparse data, and needs a buffer
// view.
ew::Result<std::vector<std::uint32_t>, std::string> read_uints(const tinygltf::Model& model, int index,
                                                               int expected_components) {
    auto layout_r = layout_of(model, index);
    if (!layout_r.ok())
        return ew::err(std::move(layout_r).error());
    Layout layout = layout_r.value();
    const auto& a = *layout.accessor;
    if (layout.components != expected_components)
        return ew::err(where(index) + " has elements of the wrong size");
    if (a.sparse.isSparse || a.bufferView < 0)
        return ew::err(where(index) + ": sparse or empty integer data is not supported");
    if (a.count > (std::size_t{1} << 28))
        return ew::err(where(index) + " is implausibly large");
    auto span =
        checked_span(model, a.bufferView, a.byteOffset, a.count, layout.element_size, 0, where(index));
    if (!span.ok())
        return ew::err(std::move(span).error());
    const int comp_size = component_size(a.componentType);
    const auto n = static_cast<std::size_t>(layout.components);
    std::vector<std::uint32_t> out(a.count * n);
    for (std::size_t i = 0; i < a.count; ++i) {
        const std::uint8_t* e = span.value().base + i * span.value().stride;
        for (std::size_t c = 0; c < n; ++c) {
            auto v = component_as_uint(e + c * static_cast<std::size_t>(comp_size), a.componentType);
            // A float or signed accessor fails here on its first component; an empty one never
            // gets here and returns an empty vector.
            if (!v.ok())
                return ew::err(where(index) + ": " + v.error());
            out[i * n + c] = v.value();
        }
    }
    return out;
}

} // namespace eng::gltf
