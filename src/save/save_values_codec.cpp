/*
 * Reads and writes the small value forms that the save's records share. A reader hands the first
 * failure to its caller, and both text writers go through the same array template.
 */
#include "save/save_values_codec.hpp"

namespace ew {

ReadDone read_u8(json::Reader& r, std::uint8_t& out) {
    const std::uint64_t v = EW_TRY(sim::read_u64(r));
    // Checked at full width before narrowing; otherwise 256 would be stored as 0.
    if (v > 255)
        return err(json::invalid_value(json::describe_unsigned(v), "u8", r.position()));
    out = static_cast<std::uint8_t>(v);
    return Unit{};
}

ReadDone read_text_set(json::Reader& r, std::set<std::string>& out) {
    if (EW_TRY(r.peek()) != json::ValueKind::Array)
        return err(r.invalid_type("a sequence"));
    EW_TRY(r.begin_array());
    // Cleared only once an array is certain, so a value of another kind leaves the old set alone.
    out.clear();
    while (EW_TRY(r.next_element()))
        out.insert(EW_TRY(sim::read_text(r)));
    return Unit{};
}

namespace {
void write_text(json::Writer& w, const std::string& s) {
    w.string(s);
}
} // namespace

void write_text_set(json::Writer& w, const std::set<std::string>& set) {
    write_array(w, set, write_text);
}

void write_text_list(json::Writer& w, const std::vector<std::string>& list) {
    write_array(w, list, write_text);
}

} // namespace ew
