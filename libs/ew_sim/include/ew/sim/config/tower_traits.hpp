#pragma once
// Extra properties of a tower's attacks (Special) and how a tower attacks at all (AttackKind).
// Each is a tag with its parameters; the variant index is the tag number the battle compares.

#include <cstdint>
#include <variant>

namespace ew::sim {

// The alternatives of Special, defined apart so that each is complete before the variant.
namespace special {

struct ArmorPierce {
    friend bool operator==(const ArmorPierce&, const ArmorPierce&) = default;
};
struct Burn {
    float dps_fraction = 0.0f; // burn damage per second, as a fraction of the hit's damage
    float duration = 0.0f;     // seconds
    friend bool operator==(const Burn&, const Burn&) = default;
};
struct Stun {
    float duration = 0.0f; // seconds
    friend bool operator==(const Stun&, const Stun&) = default;
};
struct Vulnerable {
    float multiplier = 0.0f; // factor on later damage taken
    float duration = 0.0f;   // seconds
    friend bool operator==(const Vulnerable&, const Vulnerable&) = default;
};
struct Chain {
    std::uint32_t jumps = 0; // further enemies struck after the first
    float falloff = 0.0f;    // factor on each jump's damage relative to the one before
    float range = 0.0f;      // world units from the enemy struck before
    friend bool operator==(const Chain&, const Chain&) = default;
};
struct BonusVsAir {
    float multiplier = 0.0f;
    friend bool operator==(const BonusVsAir&, const BonusVsAir&) = default;
};
struct Pool {
    float dps_fraction = 0.0f; // damage per second, as a fraction of the shot's damage
    float radius = 0.0f;       // world units
    float duration = 0.0f;     // seconds
    friend bool operator==(const Pool&, const Pool&) = default;
};
struct ArmorShred {
    float amount = 0.0f;   // armour points removed
    float duration = 0.0f; // seconds
    friend bool operator==(const ArmorShred&, const ArmorShred&) = default;
};
struct Contagion {
    friend bool operator==(const Contagion&, const Contagion&) = default;
};
struct Split {
    std::uint32_t targets = 0; // further enemies a beam strikes
    friend bool operator==(const Split&, const Split&) = default;
};
struct DeathBlast {
    float radius = 0.0f;          // world units
    float damage_fraction = 0.0f; // of the dying enemy's maximum health
    friend bool operator==(const DeathBlast&, const DeathBlast&) = default;
};
struct Reveal {
    friend bool operator==(const Reveal&, const Reveal&) = default;
};
struct VsSlowed {
    float multiplier = 0.0f;
    friend bool operator==(const VsSlowed&, const VsSlowed&) = default;
};

} // namespace special

struct Special {
    using ArmorPierce = special::ArmorPierce;
    using Burn = special::Burn;
    using Stun = special::Stun;
    using Vulnerable = special::Vulnerable;
    using Chain = special::Chain;
    using BonusVsAir = special::BonusVsAir;
    using Pool = special::Pool;
    using ArmorShred = special::ArmorShred;
    using Contagion = special::Contagion;
    using Split = special::Split;
    using DeathBlast = special::DeathBlast;
    using Reveal = special::Reveal;
    using VsSlowed = special::VsSlowed;

    // Alternatives in tag order: the index is the tag number (0 armor_pierce .. 12 vs_slowed).
    using Value = std::variant<ArmorPierce, Burn, Stun, Vulnerable, Chain, BonusVsAir, Pool, ArmorShred,
                               Contagion, Split, DeathBlast, Reveal, VsSlowed>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const Special&, const Special&) = default;
};

// The alternatives of AttackKind, defined apart so that each is complete before the variant.
namespace attack_kind {

struct Projectile {
    friend bool operator==(const Projectile&, const Projectile&) = default;
};
struct Beam {
    float ramp = 0.0f;     // growth of the damage factor per second on one target
    float max_mult = 0.0f; // cap of that factor
    friend bool operator==(const Beam&, const Beam&) = default;
};
struct Support {
    float damage_mult = 0.0f;
    float range_mult = 0.0f;
    float fire_rate_mult = 0.0f;
    friend bool operator==(const Support&, const Support&) = default;
};

} // namespace attack_kind

struct AttackKind {
    using Projectile = attack_kind::Projectile;
    using Beam = attack_kind::Beam;
    using Support = attack_kind::Support;

    // Alternatives in tag order: 0 projectile, 1 beam, 2 support.
    using Value = std::variant<Projectile, Beam, Support>;
    Value value; // a projectile attack unless set

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const AttackKind&, const AttackKind&) = default;
};

} // namespace ew::sim
