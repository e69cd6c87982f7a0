/*
 * Turns level text into a LevelData record and back. Create checks the size, then lets the JSON
 * library drive LevelTextReader, whose callbacks ask Next where each value belongs and keep a
 * stack of the open objects and arrays. A fault in the level itself ends the parse and rejects the
 * text, but a fault in the proof only drops the proof. WriteJson writes the same member names that
 * Next recognises, so a member added to one must be added to the other.
 */
#include "game/levels/level_data.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace game
{
namespace
{

using Json = nlohmann::json;

// Reads a level text event by event straight into a record. Members the record
// does not have are walked over without being stored, so a long unknown member
// costs no memory, and the nesting depth is checked before each level is
// entered. The first fault stops the parse and is kept as one line of text.
class LevelTextReader final : public nlohmann::json_sax<Json>
{
  public:
    // The record is filled in place, so it must outlive the reader, and after a failed parse it
    // holds whatever was read up to the fault.
    explicit LevelTextReader(LevelData& data) : data(data)
    {
    }

    // Empty unless Fail was called; faults of the proof are kept apart in proofFault.
    const std::string& Fault() const
    {
        return fault;
    }

    bool null() override
    {
        return WrongType("null");
    }

    bool boolean(bool /*val*/) override
    {
        return WrongType("a boolean");
    }

    // The library reports numbers with a minus sign here and other whole numbers through
    // number_unsigned, so both need the same cases.
    bool number_integer(number_integer_t val) override
    {
        Target target = Next();
        if (IsProofSlot(target.slot))
        {
            // A negative frame is passed on as "no value", so that ProofFrame refuses it with the
            // same message as one that is too large.
            return ProofFrame(target,
                              val >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(val)) : std::nullopt);
        }
        switch (target.slot)
        {
        case Slot::IGNORED:
            return true;
        case Slot::FLOAT:
            *target.number = static_cast<float>(val);
            return true;
        case Slot::INT32:
        case Slot::MODE:
            if (val < std::numeric_limits<int32_t>::min() || val > std::numeric_limits<int32_t>::max())
            {
                return Fail(Path() + " must be a 32-bit integer, found " + std::to_string(val));
            }
            return StoreInteger(target, static_cast<int32_t>(val));
        default:
            return WrongType("a number");
        }
    }

    // Only the upper bound can fail here: 2147483647 is stored, 2147483648 is refused.
    bool number_unsigned(number_unsigned_t val) override
    {
        Target target = Next();
        if (IsProofSlot(target.slot))
        {
            return ProofFrame(target, static_cast<std::uint64_t>(val));
        }
        switch (target.slot)
        {
        case Slot::IGNORED:
            return true;
        case Slot::FLOAT:
            *target.number = static_cast<float>(val);
            return true;
        case Slot::INT32:
        case Slot::MODE:
            if (val > static_cast<number_unsigned_t>(std::numeric_limits<int32_t>::max()))
            {
                return Fail(Path() + " must be a 32-bit integer, found " + std::to_string(val));
            }
            return StoreInteger(target, static_cast<int32_t>(val));
        default:
            return WrongType("a number");
        }
    }

    bool number_float(number_float_t val, const string_t& text) override
    {
        Target target = Next();
        if (IsProofSlot(target.slot))
        {
            // A frame may be spelled as a decimal: 12.0 counts as 12, while 12.5 becomes "no
            // value". The bound of 1e18 keeps the cast inside 64 bits; ProofFrame applies the real
            // limit.
            const bool whole = std::isfinite(val) && std::trunc(val) == val && val >= 0.0 && val < 1e18;
            return ProofFrame(target,
                              whole ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(val)) : std::nullopt);
        }
        switch (target.slot)
        {
        case Slot::IGNORED:
            return true;
        case Slot::FLOAT:
            if (!ReadFloat(text, val, *target.number))
            {
                return Fail(Path() + " is out of the range of a float, found " + text);
            }
            return true;
        case Slot::INT32:
        case Slot::MODE:
            // A whole number in any JSON spelling (1.0, 1e2) is still an integer.
            if (!std::isfinite(val) || std::trunc(val) != val || val < std::numeric_limits<int32_t>::min() ||
                val > std::numeric_limits<int32_t>::max())
            {
                return Fail(Path() + " must be a 32-bit integer, found " + text);
            }
            // The cast is defined only because the range and wholeness were checked just above:
            // 1e2 arrives as 100.0 and is stored as 100.
            return StoreInteger(target, static_cast<int32_t>(val));
        default:
            return WrongType("a number");
        }
    }

    bool string(string_t& val) override
    {
        Target target = Next();
        if (target.slot == Slot::IGNORED)
        {
            return true;
        }
        if (target.slot == Slot::PROOF_CHECK)
        {
            // The check text is only carried here; nothing in the reader compares it with the
            // level.
            proof.check = std::move(val);
            return true;
        }
        if (IsProofSlot(target.slot))
        {
            return ProofBroken(Path() + " must not be a string");
        }
        if (target.slot != Slot::STRING)
        {
            return WrongType("a string");
        }
        *target.text = std::move(val);
        return true;
    }

    bool binary(binary_t& /*val*/) override
    {
        // Only binary formats produce this event; JSON text never does.
        return WrongType("binary data");
    }

    bool start_object(std::size_t /*elements*/) override
    {
        // Asked before Next, so the nesting inside unknown members counts towards the limit too.
        if (!CheckDepth())
        {
            return false;
        }
        // Must come before any Push, since Next looks at the innermost open frame, which is still
        // the parent of the new object.
        Target target = Next();
        switch (target.slot)
        {
        case Slot::ROOT:
            Push(FrameKind::ROOT);
            return true;
        case Slot::ENTRY:
            // The entry is added as its object opens, and Next then fills data.objects.back()
            // until it closes.
            data.objects.emplace_back();
            Push(FrameKind::ENTRY);
            return true;
        case Slot::VECTOR:
            // A repeated member replaces the earlier one as a whole.
            *target.vector = engine::Vec3{};
            // The pointer goes into an element of data.objects. It stays good while this frame is
            // open, because entries are added only directly inside the objects list.
            Push(FrameKind::VECTOR, target.vector);
            return true;
        case Slot::PROOF:
            // A repeated member replaces the earlier one as a whole.
            proof = LevelProof{};
            // The old fault goes as well, so a sound proof after a broken one is still accepted,
            // and resetting data.proof keeps a broken one from leaving its predecessor behind.
            proofFault.clear();
            data.proof.reset();
            Push(FrameKind::PROOF);
            return true;
        case Slot::IGNORED:
            Push(FrameKind::SKIPPED);
            return true;
        default:
            if (IsProofSlot(target.slot))
            {
                // The frame is pushed even though the value is refused: the matching end_object
                // pops one, and SKIPPED makes everything inside it ignored.
                Push(FrameKind::SKIPPED);
                return ProofBroken(Path() + " must not be an object");
            }
            return WrongType("an object");
        }
    }

    bool key(string_t& val) override
    {
        // The name stays until the next member of the same object, so Path can still use it while
        // nested values are being read.
        frames.back().key = std::move(val);
        return true;
    }

    bool end_object() override
    {
        FrameKind kind = frames.back().kind;
        frames.pop_back();
        // The proof is gathered aside and handed over only when complete and without a fault.
        if (kind == FrameKind::PROOF && proofFault.empty())
        {
            data.proof = std::move(proof);
        }
        if (kind == FrameKind::ENTRY)
        {
            // Counted in the parent when the entry closes, so during the fourth entry the count is
            // 3 and Path says "objects[3]".
            ++frames.back().elements;
        }
        return true;
    }

    bool start_array(std::size_t /*elements*/) override
    {
        if (!CheckDepth())
        {
            return false;
        }
        Target target = Next();
        switch (target.slot)
        {
        case Slot::OBJECTS:
            // A repeated member replaces the earlier list.
            data.objects.clear();
            Push(FrameKind::OBJECTS);
            return true;
        case Slot::PROOF_TAPS:
            proof.replay.taps.clear();
            Push(FrameKind::PROOF_TAPS);
            return true;
        case Slot::PROOF_TAP:
            // Taps past the cap are skipped rather than stored, so an overlong list stops using
            // memory while the rest of the level is still read.
            if (proof.replay.taps.size() >= MAX_PROOF_TAPS)
            {
                Push(FrameKind::SKIPPED);
                return ProofBroken("it has more than " + std::to_string(MAX_PROOF_TAPS) + " taps");
            }
            proof.replay.taps.emplace_back();
            Push(FrameKind::PROOF_TAP);
            return true;
        case Slot::IGNORED:
            Push(FrameKind::SKIPPED);
            return true;
        default:
            if (IsProofSlot(target.slot))
            {
                Push(FrameKind::SKIPPED);
                return ProofBroken(Path() + " must not be an array");
            }
            return WrongType("an array");
        }
    }

    bool end_array() override
    {
        const Frame frame = frames.back();
        frames.pop_back();
        // Catches a tap that is too short: [5] closes with one element. A third number is already
        // refused in ProofFrame.
        if (frame.kind == FrameKind::PROOF_TAP && frame.elements != 2)
        {
            return ProofBroken("a tap must be [down, up]");
        }
        return true;
    }

    // The proof read, or why it was left out (a fault in it spoils only it).
    const std::string& ProofFault() const
    {
        return proofFault;
    }

    bool parse_error(std::size_t position, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& ex) override
    {
        // The library's text carries its own tag in brackets; keep only what
        // it says about the text (line, column and what was wrong).
        std::string_view what = ex.what();
        if (auto end = what.find("] "); end != std::string_view::npos)
        {
            what.remove_prefix(end + 2);
        }
        // A number too large even for a double is valid JSON that the reader
        // cannot hold; its message has no place of its own.
        if (dynamic_cast<const nlohmann::detail::out_of_range*>(&ex))
        {
            return Fail(std::string(what) + " at byte " + std::to_string(position));
        }
        // Returning false through Fail ends the parse, and this text becomes the reason Create
        // reports.
        return Fail("not valid JSON: " + std::string(what));
    }

  private:
    // What the next value is read into.
    enum class Slot
    {
        ROOT,
        INT32,
        MODE,
        STRING,
        OBJECTS,
        ENTRY,
        VECTOR,
        FLOAT,
        PROOF,
        PROOF_TAPS,
        PROOF_TAP,
        PROOF_FRAME,
        PROOF_CHECK,
        IGNORED
    };

    // Only the pointer belonging to the slot is set and the rest stay null, so a callback must
    // test the slot before writing through one. Slots for containers and for the proof carry no
    // pointer, except VECTOR.
    struct Target
    {
        explicit Target(Slot slot_ = Slot::IGNORED) : slot(slot_)
        {
        }
        Slot slot;
        int32_t* integer = nullptr;
        MovingMode* mode = nullptr;
        std::string* text = nullptr;
        engine::Vec3* vector = nullptr;
        float* number = nullptr;
    };

    // One open object or array.
    enum class FrameKind
    {
        ROOT,
        OBJECTS,
        ENTRY,
        VECTOR,
        PROOF,
        PROOF_TAPS,
        PROOF_TAP,
        SKIPPED
    };

    struct Frame
    {
        FrameKind kind = FrameKind::SKIPPED;
        std::string key;          // member being read, for objects
        // In a PROOF_TAP frame this counts the frame numbers stored so far instead, from 0 to 2.
        std::size_t elements = 0; // finished elements, for the objects list
        // Set only for VECTOR frames: the vector in the record that x, y and z are written to.
        engine::Vec3* vector = nullptr;
    };

    // Can move the whole stack, so a reference to an earlier frame must not be used after it.
    void Push(FrameKind kind, engine::Vec3* vector = nullptr)
    {
        Frame& frame = frames.emplace_back();
        frame.kind = kind;
        frame.vector = vector;
    }

    // Finds the place of the next value from the innermost frame and its current key. It changes
    // nothing, which is why WrongType can ask again after a callback already has. For the x of an
    // entry's pos the stack is ROOT, OBJECTS, ENTRY, VECTOR, and the answer is FLOAT pointing at
    // pos.x.
    Target Next()
    {
        if (frames.empty())
        {
            return Target{Slot::ROOT};
        }
        Frame& top = frames.back();
        switch (top.kind)
        {
        case FrameKind::ROOT:
            if (top.key == "backgroundId")
            {
                Target target{Slot::INT32};
                target.integer = &data.backgroundId;
                return target;
            }
            if (top.key == "background")
            {
                Target target{Slot::STRING};
                target.text = &data.background;
                return target;
            }
            if (top.key == "objects")
            {
                return Target{Slot::OBJECTS};
            }
            if (top.key == "proof")
            {
                return Target{Slot::PROOF};
            }
            // A default Target is IGNORED, which is how a member the record does not know passes
            // without a fault.
            return Target{};
        case FrameKind::OBJECTS:
            return Target{Slot::ENTRY};
        case FrameKind::ENTRY: {
            LevelObjectData& entry = data.objects.back();
            if (top.key == "path")
            {
                Target target{Slot::STRING};
                target.text = &entry.path;
                return target;
            }
            if (top.key == "movingMode")
            {
                Target target{Slot::MODE};
                target.mode = &entry.movingMode;
                return target;
            }
            // Names are compared exactly, so "Pos" is an unknown member and is ignored.
            engine::Vec3* vector = top.key == "pos"      ? &entry.pos
                                   : top.key == "rot"    ? &entry.rot
                                   : top.key == "scale"  ? &entry.scale
                                   : top.key == "target" ? &entry.target
                                                         : nullptr;
            if (vector)
            {
                Target target{Slot::VECTOR};
                target.vector = vector;
                return target;
            }
            return Target{};
        }
        case FrameKind::VECTOR: {
            float* number = top.key == "x"   ? &top.vector->x
                            : top.key == "y" ? &top.vector->y
                            : top.key == "z" ? &top.vector->z
                                             : nullptr;
            if (number)
            {
                Target target{Slot::FLOAT};
                target.number = number;
                return target;
            }
            return Target{};
        }
        case FrameKind::PROOF:
            return top.key == "taps"    ? Target{Slot::PROOF_TAPS}
                   : top.key == "check" ? Target{Slot::PROOF_CHECK}
                                        : Target{};
        // Arrays have no keys, so the kind of frame alone decides what an element is.
        case FrameKind::PROOF_TAPS:
            return Target{Slot::PROOF_TAP};
        case FrameKind::PROOF_TAP:
            return Target{Slot::PROOF_FRAME};
        // Whatever lies below a skipped value is skipped too, whatever its names are.
        case FrameKind::SKIPPED:
            return Target{};
        }
        return Target{};
    }

    // Tells the forgiving part from the strict one: a wrong value in these slots goes to
    // ProofBroken, elsewhere to Fail. A new proof slot must be listed here.
    static bool IsProofSlot(Slot slot)
    {
        return slot == Slot::PROOF || slot == Slot::PROOF_TAPS || slot == Slot::PROOF_TAP ||
               slot == Slot::PROOF_FRAME || slot == Slot::PROOF_CHECK;
    }

    // A frame number of a proof's tap; anything else there spoils the proof.
    bool ProofFrame(const Target& target, std::optional<std::uint64_t> value)
    {
        Frame& top = frames.back();
        if (target.slot != Slot::PROOF_FRAME)
        {
            return ProofBroken(Path() + " must not be a number");
        }
        // The empty case is tested first, since the next test reads the value, and the last test
        // refuses a third number.
        if (!value || *value > static_cast<std::uint64_t>(Replay::MAX_FRAME) || top.elements >= 2)
        {
            return ProofBroken("a tap must be [down, up] frames from 0 to " + std::to_string(Replay::MAX_FRAME));
        }
        // For [10, 25] the first number finds elements at 0 and goes to down; the second finds 1
        // and goes to up.
        Replay::Tap& tap = proof.replay.taps.back();
        (top.elements == 0 ? tap.down : tap.up) = static_cast<long>(*value);
        ++top.elements;
        return true;
    }

    // Returns true so that the parse goes on to the rest of the level. Only the first fault is
    // kept, as later ones may merely follow from it.
    bool ProofBroken(std::string why)
    {
        if (proofFault.empty())
        {
            proofFault = std::move(why);
        }
        return true;
    }

    // Name of the value being read, as in "objects[3].pos.x"; inside an
    // unknown member it names that member.
    std::string Path() const
    {
        std::string path;
        for (const Frame& frame : frames)
        {
            if (frame.kind == FrameKind::SKIPPED)
            {
                break;
            }
            if (frame.kind == FrameKind::OBJECTS)
            {
                // The index takes the place of a key, without a dot before it.
                path += '[' + std::to_string(frame.elements) + ']';
                continue;
            }
            if (!path.empty())
            {
                path += '.';
            }
            path += frame.key;
        }
        return path.empty() ? std::string("the top level") : path;
    }

    static const char* Expected(Slot slot)
    {
        switch (slot)
        {
        case Slot::INT32:
        case Slot::MODE:
            return "an integer";
        case Slot::STRING:
            return "a string";
        case Slot::OBJECTS:
            return "an array";
        case Slot::FLOAT:
            return "a number";
        // Covers the root, an entry and a vector; ignored and proof slots do not get here, because
        // WrongType deals with them first.
        default:
            return "an object";
        }
    }

    // Gives three results by slot: an ignored value passes, a proof value spoils the proof, and
    // any other stops the parse with a message such as "objects[0].pos must be an object, found
    // null".
    bool WrongType(const char* found)
    {
        Slot slot = Next().slot;
        if (slot == Slot::IGNORED)
        {
            return true;
        }
        if (IsProofSlot(slot))
        {
            return ProofBroken(Path() + " must not be " + found);
        }
        return Fail(Path() + " must be " + Expected(slot) + ", found " + found);
    }

    // Takes a value already checked to fit 32 bits; both integer callbacks and the float one end
    // here.
    static bool StoreInteger(const Target& target, int32_t value)
    {
        if (target.slot == Slot::MODE)
        {
            *target.mode = static_cast<MovingMode>(value);
        }
        else
        {
            *target.integer = value;
        }
        return true;
    }

    // Converts the number's own text, not the library's double, so that every
    // decimal reads as the float nearest to it (a double in between can round
    // differently). A value too small for a float reads as zero; one too large
    // has no float and is refused.
    static bool ReadFloat(const std::string& text, double approx, float& out)
    {
        float value = 0.0f;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must have been used, so a partly read number is not accepted.
        if (ec == std::errc() && end == text.data() + text.size())
        {
            out = value;
            return true;
        }
        // from_chars gives the same error for too large and too small, so the library's double
        // tells them apart: 1e-60 becomes zero, with its sign kept, and 1e60 is refused.
        if (ec == std::errc::result_out_of_range && std::fabs(approx) < 1.0)
        {
            out = !text.empty() && text[0] == '-' ? -0.0f : 0.0f;
            return true;
        }
        return false;
    }

    bool CheckDepth()
    {
        // Tested before the push, so the stack never holds more than MAX_DEPTH frames.
        if (frames.size() < LevelData::MAX_DEPTH)
        {
            return true;
        }
        return Fail(Path() + " is nested more than " + std::to_string(LevelData::MAX_DEPTH) + " levels deep");
    }

    // The false result, passed back through the callback, is what makes the library stop; a
    // callback must return it and not go on.
    bool Fail(std::string text)
    {
        fault = std::move(text);
        return false;
    }

    // A proof longer than an hour of a tap a second is no proof of the game's.
    static constexpr std::size_t MAX_PROOF_TAPS = 1u << 16;

    LevelData& data;
    // Innermost last. Empty before the top-level object opens, which is how Next recognises the
    // root.
    std::vector<Frame> frames;
    std::string fault;
    // Working copy of the proof being read; it reaches the record only in end_object.
    LevelProof proof;
    std::string proofFault;
};

// Shortest text that reads back as the same float; whole numbers get ".0" so
// they read as decimals ("180.0"). Not finite: 0.0, with a warning naming the
// member, since JSON has no such number.
void AppendFloat(std::string& out, float value, std::size_t entry, const char* vector, const char* axis)
{
    if (!std::isfinite(value))
    {
        engine::Log::Warning("Level record: objects[" + std::to_string(entry) + "]." + vector + "." + axis + " is " +
                             (std::isnan(value) ? "not a number" : "infinite") + ", written as 0.0");
        out += "0.0";
        return;
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string_view digits(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    out += digits;
    // A plain 180 comes out as "180" and gets its ".0"; "0.5" has a point and "1e+30" an exponent,
    // so both stay as they are.
    if (digits.find_first_of(".e") == std::string_view::npos)
    {
        out += ".0";
    }
}

// Writes one member, such as "pos":{"x":1.0,"y":0.0,"z":0.0}, without a comma around it; the
// caller places those. `entry` serves only the warning for a value that is not finite.
void AppendVector(std::string& out, const engine::Vec3& v, std::size_t entry, const char* name)
{
    out += '"';
    out += name;
    out += "\":{\"x\":";
    AppendFloat(out, v.x, entry, name, "x");
    out += ",\"y\":";
    AppendFloat(out, v.y, entry, name, "y");
    out += ",\"z\":";
    AppendFloat(out, v.z, entry, name, "z");
    out += '}';
}

// JSON string with the escapes the library writes (quotes, backslashes and
// control characters). A text that is not UTF-8 cannot be written as is.
// `entry` is the index of the object holding the text, or npos for the background.
void AppendString(std::string& out, const std::string& text, std::size_t entry)
{
    try
    {
        // dump throws on bad UTF-8 before anything is appended, so the fallback below starts from
        // an unchanged `out`.
        out += Json(text).dump();
    }
    catch (const Json::type_error&)
    {
        std::string member =
            entry == std::string::npos ? std::string("background") : "objects[" + std::to_string(entry) + "].path";
        engine::Log::Warning("Level record: " + member + " is not valid UTF-8, bad bytes written as U+FFFD");
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

} // namespace

// Same reading as the overload below, with the reason logged instead of handed to the caller.
std::optional<LevelData> LevelData::Create(std::string_view source)
{
    std::string error;
    std::optional<LevelData> data = Create(source, &error);
    if (!data)
    {
        engine::Log::Error("Level text rejected: " + error);
    }
    return data;
}

// On failure it returns nothing and puts the reason in `error`, which may be null. A broken proof
// is not a failure: the record comes back without it and a warning is logged.
std::optional<LevelData> LevelData::Create(std::string_view source, std::string* error)
{
    auto reject = [error](std::string text) -> std::optional<LevelData> {
        if (error)
        {
            *error = std::move(text);
        }
        return std::nullopt;
    };
    if (source.empty())
    {
        return reject("the text is empty");
    }
    // Checked before parsing, so an oversized text costs no reading at all.
    if (source.size() > MAX_TEXT_BYTES)
    {
        return reject("the text is " + std::to_string(source.size()) + " bytes, more than the limit of " +
                      std::to_string(MAX_TEXT_BYTES));
    }
    LevelData data;
    LevelTextReader reader(data);
    try
    {
        // The library also fails when anything but white space follows the top-level object.
        if (!Json::sax_parse(source.data(), source.data() + source.size(), &reader))
        {
            return reject(reader.Fault().empty() ? std::string("not valid JSON") : reader.Fault());
        }
    }
    catch (const std::exception& ex)
    {
        return reject(std::string("the text could not be read: ") + ex.what());
    }
    std::string proofFault = reader.ProofFault();
    // The reader checks only the shape and range of the taps; the replay judges them as a whole,
    // and only when the reader found nothing wrong.
    if (proofFault.empty() && data.proof)
    {
        proofFault = data.proof->replay.Fault();
    }
    if (!proofFault.empty())
    {
        data.proof.reset();
        engine::Log::Warning("Level record: the proof is left out: " + proofFault);
    }
    return data;
}

std::string LevelData::ToJsonString() const
{
    std::string out;
    // The parts are joined in the order they are written, so this equals what WriteJson puts out.
    WriteJson([&out](std::string_view part) { out += part; });
    return out;
}

// Calls `write` one or more times, in order. Parts end between entries, so only all of them
// together form valid JSON. Each view points into a buffer that is reused, so the receiver must
// use or copy it before returning.
void LevelData::WriteJson(const std::function<void(std::string_view)>& write) const
{
    // Handed on in parts of about this size, so a long record is never held twice over.
    constexpr std::size_t PART_BYTES = 64 * 1024;
    std::string out;
    // The extra room is for the entry that carries the buffer past the part size, and for a long
    // background name.
    out.reserve(PART_BYTES + 512 + background.size());
    out += "{\"backgroundId\":";
    out += std::to_string(backgroundId);
    out += ",\"background\":";
    AppendString(out, background, std::string::npos);
    out += ",\"objects\":[";
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const LevelObjectData& entry = objects[i];
        if (i > 0)
        {
            out += ',';
        }
        out += "{\"path\":";
        AppendString(out, entry.path, i);
        out += ',';
        AppendVector(out, entry.pos, i, "pos");
        out += ',';
        AppendVector(out, entry.rot, i, "rot");
        out += ',';
        AppendVector(out, entry.scale, i, "scale");
        out += ',';
        AppendVector(out, entry.target, i, "target");
        out += ",\"movingMode\":";
        // Written as its number, because the reader accepts only an integer for this member.
        out += std::to_string(static_cast<int32_t>(entry.movingMode));
        out += '}';
        // Tested after a whole entry, so a part can be somewhat larger than PART_BYTES but an
        // entry is never split.
        if (out.size() >= PART_BYTES)
        {
            write(out);
            out.clear();
        }
    }
    out += ']';
    // Without a proof the member is left out altogether, and reading the text back then gives a
    // record without one.
    if (proof)
    {
        out += ",\"proof\":{\"taps\":[";
        for (std::size_t i = 0; i < proof->replay.taps.size(); ++i)
        {
            const Replay::Tap& t = proof->replay.taps[i];
            // Two taps, 10 to 25 and 40 to 52, are written as [10,25],[40,52], the pair order
            // ProofFrame expects.
            out += (i > 0 ? ",[" : "[") + std::to_string(t.down) + ',' + std::to_string(t.up) + ']';
        }
        out += "],\"check\":";
        AppendString(out, proof->check, std::string::npos);
        out += '}';
    }
    out += '}';
    // Sends what is left, which always includes the closing brace, so even a level without objects
    // is written.
    write(out);
}

} // namespace game
