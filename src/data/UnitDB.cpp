/*
 * Turns the five unit files into a UnitDB and answers lookups on the result. UnitDBReader parses
 * all the files first and then reads the templates before the units, because a unit's visual finds
 * its template by name and keeps a pointer to it. A failed check travels up the call chain as
 * false, and the loader then drops the partly filled database; a complete one goes through Init
 * before it is handed out. Lookups walk the lists from the front and return pointers into them, so
 * such a pointer is good only while the database lives.
 */
#include "data/UnitDB.h"

#include <fmt/format.h>

#include <set>

#include "data/AssetReader.h"
#include "platform/Assets.h"
#include "platform/Trace.h"

namespace ew {


// Reads the authored unit files. Every check names file, record and field;
// the first failure stops the read and nothing half-read is handed out.
class UnitDBReader : AssetReader {
public:
    UnitDBReader(UnitDB& db, std::string* error) : AssetReader(error), _db(db) {}

    // All five files are parsed before the content of any is checked, so a missing file is
    // reported ahead of a bad field in another one. The && chain fixes the order of the reads and
    // stops at the first failure; moving ReadTemplates later would make every template name
    // unknown to ReadVisual.
    bool Read(const std::map<std::string, std::string>& files) {
        json templates, dragons, pets, enemies, special;
        if (!Parse(files, "templates.json", templates) || !Parse(files, "dragons.json", dragons) ||
            !Parse(files, "pets.json", pets) || !Parse(files, "enemies.json", enemies) ||
            !Parse(files, "special.json", special))
            return false;
        return ReadTemplates(templates) && ReadUnits(dragons, "dragons.json", "dragons", _db._draInfos, true) &&
               ReadUnits(pets, "pets.json", "pets", _db._petInfos, true) &&
               ReadUnits(enemies, "enemies.json", "enemies", _db._enemyInfos, false) && ReadSpecial(special) &&
               CheckRequiredUnits();
    }

private:
    bool ReadTemplates(const json& root) {
        SetFile("units/templates.json");
        if (!OnlyKeys(root, "", {"templates"})) return false;
        const json* list = Field(root, "", "templates", true);
        if (!list) return false;
        if (!list->is_array() || list->empty()) return Fail("templates", "must be a non-empty list");
        static const std::set<std::string> kBodies = {"dragon", "serpent", "wyvern", "fish",     "bird",
                                                      "mecha",  "slime",   "skeleton", "goblin", "orc",
                                                      "lich",   "elemental", "lady",   "pig",    "pet"};
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            // Errors name the record by its index alone until the name has been read, then as
            // index and name, such as "3 (Foo)".
            _record = std::to_string(i);
            if (!t.is_object()) return Fail("", "must be an object");
            // Each template is its own heap object: visuals keep raw pointers to templates, and
            // those must stay valid while _templates grows and moves its elements.
            auto vt = std::make_unique<VisualTemplate>();
            if (!OnlyKeys(t, "", {"name", "body", "size", "firePoints", "healthBarPoint", "trigger", "states",
                                  "positions", "bossScale", "petScale"}) ||
                !Str(t, "", "name", vt->name))
                return false;
            _record = fmt::format("{} ({})", i, vt->name);
            // The template being read joins _templates only at the end of the loop body, so a
            // match here is an earlier record and not this one. Unique names matter because
            // FindTemplate returns the first match and would hide a second.
            if (_db.FindTemplate(vt->name)) return Fail("name", "is used by an earlier template");
            if (!Str(t, "", "body", vt->body)) return false;
            if (!kBodies.count(vt->body)) return Fail("body", fmt::format("'{}' is not a body the renderer knows", vt->body));
            if (!Vec(t, "", "size", vt->size) || !Vec(t, "", "healthBarPoint", vt->healthBarPoint) ||
                !Vec(t, "", "bossScale", vt->scaleEnemBoss) || !Vec(t, "", "petScale", vt->scalePet))
                return false;
            const json* fps = Field(t, "", "firePoints", true);
            if (!fps) return false;
            if (!fps->is_array() || fps->empty()) return Fail("firePoints", "must list at least one point");
            for (std::size_t k = 0; k < fps->size(); ++k) {
                Vec2 p;
                if (!VecValue((*fps)[k], fmt::format("firePoints[{}]", k), p)) return false;
                vt->firePoints.push_back(p);
            }
            const json* trig = Field(t, "", "trigger", true);
            if (!trig) return false;
            if (!trig->is_object()) return Fail("trigger", "must be an object");
            std::string shape;
            if (!Str(*trig, "trigger.", "shape", shape)) return false;
            // The shape decides which other keys are allowed: a circle takes a radius and a box
            // takes a size, so a figure meant for the other shape is refused instead of being
            // ignored. The offset is common to both and is read after the branches.
            if (shape == "circle") {
                vt->trigger.isCircle = true;
                if (!OnlyKeys(*trig, "trigger.", {"shape", "radius", "offset"}) ||
                    !Num(*trig, "trigger.", "radius", vt->trigger.radius, 0, 100, true, true))
                    return false;
            } else if (shape == "box") {
                vt->trigger.isCircle = false;
                if (!OnlyKeys(*trig, "trigger.", {"shape", "size", "offset"}) ||
                    !Vec(*trig, "trigger.", "size", vt->trigger.size))
                    return false;
            } else {
                return Fail("trigger.shape", "must be \"circle\" or \"box\"");
            }
            if (!Vec(*trig, "trigger.", "offset", vt->trigger.offset)) return false;
            const json* states = Field(t, "", "states", true);
            if (!states) return false;
            if (!states->is_object()) return Fail("states", "must be an object");
            if (!OnlyKeys(*states, "states.", {"IsAvatar", "IsEnemy", "Fire", "Blown", "Hit", "Die"})) return false;
            // The same six names as in the key check above; a state added to one list has to be
            // added to the other. Each figure must lie in 0..60 and is stored under its state
            // name.
            for (const char* st : {"IsAvatar", "IsEnemy", "Fire", "Blown", "Hit", "Die"}) {
                float d = 0;
                if (!Num(*states, "states.", st, d, 0, 60)) return false;
                vt->states[st] = d;
            }
            const json* pos = Field(t, "", "positions", true);
            if (!pos) return false;
            if (!pos->is_object()) return Fail("positions", "must be an object");
            if (!OnlyKeys(*pos, "positions.", {"avatar", "enemy", "boss", "avatarPet", "enemyPet"}) ||
                !Vec(*pos, "positions.", "avatar", vt->posAvatar) || !Vec(*pos, "positions.", "enemy", vt->posEnemy) ||
                !Vec(*pos, "positions.", "boss", vt->posEnemBoss) ||
                !Vec(*pos, "positions.", "avatarPet", vt->posAvatarPet) ||
                !Vec(*pos, "positions.", "enemyPet", vt->posEnemPet))
                return false;
            // Reached only when every field of the record has passed, so FindTemplate cannot
            // return a half-read template.
            _db._templates.push_back(std::move(vt));
        }
        return true;
    }

    // The prefix puts the path of the enclosing object in front of the field names in error
    // messages, for example "visual.colors[1]" with an empty prefix.
    bool ReadVisual(const json& unit, const std::string& prefix, UnitVisual& out) {
        const json* v = Field(unit, prefix, "visual", true);
        if (!v) return false;
        if (!v->is_object()) return Fail(prefix + "visual", "must be an object");
        const std::string p = prefix + "visual.";
        std::string tmpl;
        if (!OnlyKeys(*v, p, {"template", "colors", "scale"}) || !Str(*v, p, "template", tmpl)) return false;
        // The visual borrows this pointer and the database owns the template, so a visual copied
        // out of the database must not outlive it.
        out.tmpl = _db.FindTemplate(tmpl);
        if (!out.tmpl) return Fail(p + "template", fmt::format("'{}' is not a template of templates.json", tmpl));
        const json* colors = Field(*v, p, "colors", true);
        if (!colors) return false;
        // The loop below reads indices 0 to 2 without a check of its own and relies on this exact
        // count.
        if (!colors->is_array() || colors->size() != 3) return Fail(p + "colors", "must list exactly 3 colours");
        for (int k = 0; k < 3; ++k)
            if (!ColorValue((*colors)[k], fmt::format("{}colors[{}]", p, k), out.colors[k])) return false;
        // Set before the read, since scale may be left out and then has to mean the template's
        // plain size.
        out.scale = 1.0f;
        return Num(*v, p, "scale", out.scale, 0, 100, false, true);
    }

    // Fills info field by field and may leave it half written on failure; callers must not use it
    // unless true comes back. hasSockets tells dragons, pets and the dark lady, which must have a
    // socket list, from monsters, which must not.
    bool ReadUnit(const json& u, UnitInfo& info, bool hasSockets) {
        if (!u.is_object()) return Fail("", "must be an object");
        if (!OnlyKeys(u, "", {"skin", "grade", "mandatory", "nameKo", "desc", "price", "priceUnit",
                              "soulPieceDropChance", "maxDropFailureCount", "breath", "visual", "sockets"}))
            return false;
        if (!Enum(u, "", "skin", info._theSkinName)) return false;
        // The skin is read first so that errors in the later fields can name the unit, such as "4
        // (DarkLady)", and not just its position.
        _record = fmt::format("{} ({})", _record, ToString(info._theSkinName));
        if (!Enum(u, "", "grade", info._theSkinGrade) || !Bool(u, "", "mandatory", info._isMandatorySkin, false) ||
            !Str(u, "", "nameKo", info._theSkinNameInKorean) || !Str(u, "", "desc", info._skinDesc) ||
            !Num(u, "", "price", info._price, 0, 2147483647, false) || !Enum(u, "", "priceUnit", info._thePriceUnit) ||
            !Num(u, "", "soulPieceDropChance", info._soulPieceDropChance, 0, 100) ||
            !Num(u, "", "maxDropFailureCount", info._maxDropFailureCount, 0, 1e9))
            return false;
        if (info._theSkinNameInKorean.empty()) return Fail("nameKo", "must not be empty");
        const json* b = Field(u, "", "breath", true);
        if (!b) return false;
        if (!b->is_object()) return Fail("breath", "must be an object");
        auto& bs = info._theBreathSetting;
        if (!OnlyKeys(*b, "breath.", {"sprite00", "sprite01", "property", "colRadius", "spd", "spin"}) ||
            !Str(*b, "breath.", "sprite00", bs.sprBreath00) || !Str(*b, "breath.", "sprite01", bs.sprBreath01) ||
            !Enum(*b, "breath.", "property", bs.theBreathProperty) ||
            !Num(*b, "breath.", "colRadius", bs.colRadius, 0, 100, false, true) ||
            !Num(*b, "breath.", "spd", bs.spd, 0, 1000, false, true) || !Bool(*b, "breath.", "spin", bs.isSpinnable, false))
            return false;
        // Unknown is a value of the enumeration, so it is turned down here by a check of its own.
        if (bs.theBreathProperty == BreathProperty::Unknown) return Fail("breath.property", "must name a flight path");
        if (!ReadVisual(u, "", info._theVisualTemplate)) return false;
        // The list is required only for units that carry sockets. The key check above lets
        // "sockets" through for monsters too, so that they get the specific message below.
        const json* sockets = Field(u, "", "sockets", hasSockets);
        if (!hasSockets) return sockets ? Fail("sockets", "monsters carry no sockets") : true;
        if (!sockets) return false;
        if (!sockets->is_array()) return Fail("sockets", "must be a list");
        for (std::size_t k = 0; k < sockets->size(); ++k) {
            const json& s = (*sockets)[k];
            const std::string p = fmt::format("sockets[{}].", k);
            if (!s.is_object()) return Fail(p, "must be an object");
            SocketEffect e{};
            int fig = 0, spare = 0;
            if (!OnlyKeys(s, p, {"effect", "figure", "figureSpare"}) || !Enum(s, p, "effect", e) ||
                !Num(s, p, "figure", fig, -1e6, 1e6) || !Num(s, p, "figureSpare", spare, -1e6, 1e6, false))
                return false;
            // The permitted figures depend on the effect, so the effect has to be read before they
            // can be judged. SocketEffect::None has no rule and comes back with known false.
            const SocketFigureRule rule = SocketFigureRule::Of(e);
            if (!rule.known) return Fail(p + "effect", fmt::format("{} is not an effect", ToString(e)));
            // Both ends are allowed. BerserkerPoolByNormalValue has the range -500 to 0, so -500
            // and 0 pass while 1 and -501 fail.
            if (fig < rule.min || fig > rule.max)
                return Fail(p + "figure", fmt::format("{} for {} is outside {} … {}", fig, ToString(e), rule.min, rule.max));
            // Tests for the key and not its value, so even an explicit 0 is refused for an effect
            // that reads no second figure.
            if (!rule.usesSpare && s.contains("figureSpare"))
                return Fail(p + "figureSpare", fmt::format("{} reads no second figure", ToString(e)));
            // The first figure is the lower bound of the second. For CriDmgByNormalValue with
            // figure 200, a spare of 200 to 10000 passes; leaving it out means 0 and fails, unless
            // the figure is 0 as well.
            if (rule.usesSpare && (spare < fig || spare > rule.spareMax))
                return Fail(p + "figureSpare",
                            fmt::format("{} for {} is outside {} … {}", spare, ToString(e), fig, rule.spareMax));
            info._sockets.emplace_back(e, fig, spare);
        }
        return true;
    }

    bool ReadUnits(const json& root, const char* file, const char* key, std::vector<UnitInfo>& out, bool hasSockets) {
        SetFile(std::string("units/") + file);
        if (!OnlyKeys(root, "", {key})) return false;
        const json* list = Field(root, "", key, true);
        if (!list) return false;
        if (!list->is_array()) return Fail(key, "must be a list");
        // Local to one call, so a skin may appear once among the dragons and again among the pets,
        // which are separate lists searched separately.
        std::set<CharSkinName> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Resets the label, which ReadUnit has extended with the skin name of the previous
            // unit.
            _record = std::to_string(i);
            UnitInfo info;
            if (!ReadUnit((*list)[i], info, hasSockets)) return false;
            // Seek returns the first match, so a second record of the same skin could never be
            // found.
            if (!seen.insert(info._theSkinName).second) return Fail("skin", "appears twice in this file");
            out.push_back(std::move(info));
        }
        return true;
    }

    bool ReadSpecial(const json& root) {
        SetFile("units/special.json");
        if (!OnlyKeys(root, "", {"darkLady", "goldPig"})) return false;
        const json* lady = Field(root, "", "darkLady", true);
        if (!lady) return false;
        _record = "darkLady";
        // Read straight into the database with the same rules as a dragon, sockets included, but
        // kept out of the dragon list and so out of GetDragonDBSlot and the mandatory counts.
        if (!ReadUnit(*lady, _db._darkLady, true)) return false;
        if (_db._darkLady._theSkinName != CharSkinName::DarkLady) return Fail("skin", "must be DarkLady");
        _record = "goldPig";
        const json* pig = Field(root, "", "goldPig", true);
        if (!pig) return false;
        if (!pig->is_object()) return Fail("", "must be an object");
        // The gold pig has only a name and a visual; it is no UnitInfo and carries no price,
        // breath or sockets.
        return OnlyKeys(*pig, "", {"nameKo", "visual"}) && Str(*pig, "", "nameKo", _db._goldPigName) &&
               ReadVisual(*pig, "", _db._goldPigVisual);
    }

    // Runs last because it needs the finished dragon list. The lookup searches _draInfos directly,
    // so it works before Init has run.
    bool CheckRequiredUnits() {
        SetFile("units/dragons.json");
        if (!_db.GetDragonDBSlot(CharSkinName::Dra_Basic_Baby)) return Fail("dragons", "Dra_Basic_Baby must be a dragon");
        return true;
    }

    // Parses one of the unit files, by its name under assets/units/.
    bool Parse(const std::map<std::string, std::string>& files, const std::string& name, json& out) {
        // Set before the search so that the error for a missing file can name it.
        SetFile("units/" + name);
        auto it = files.find(name);
        if (it == files.end()) return Fail("", "file is missing");
        return ParseObject(it->second, out);
    }

    UnitDB& _db;
};

// A null error is allowed: the message then goes to a local string and is dropped. On failure the
// unique_ptr destroys the partly filled database and the caller gets nullptr; Init runs only after
// every check has passed.
std::unique_ptr<UnitDB> UnitDB::LoadFromTexts(const std::map<std::string, std::string>& files, std::string* error) {
    auto db = std::make_unique<UnitDB>();
    std::string local;
    UnitDBReader reader(*db, error ? error : &local);
    if (!reader.Read(files)) return nullptr;
    db->Init();
    return db;
}

std::unique_ptr<UnitDB> UnitDB::LoadFromAssets(std::string* error) {
    std::map<std::string, std::string> files;
    // An asset that is not found is simply left out of the map, and Parse then reports it as
    // missing, just as for texts handed in directly.
    for (const char* name : {"templates.json", "dragons.json", "pets.json", "enemies.json", "special.json"})
        if (auto text = FindAsset(std::string("units/") + name)) files[name] = std::string(*text);
    return LoadFromTexts(files, error);
}

// Also used during the read, when it sees only the templates accepted so far. An unknown name
// gives nullptr without a log line.
const VisualTemplate* UnitDB::FindTemplate(std::string_view name) const {
    for (auto& t : _templates)
        if (t->name == name) return t.get();
    return nullptr;
}

// Rebuilds the five lists from _draInfos. GetTotalNum_MandatorySkin reads only the sizes of these
// lists, so a change to the dragons shows in its counts only after this has run again.
void UnitDB::UpdateSkinGradeList() {
    _mandatoryDragonSkinNames_DefaultOwned = ComposeMandatorySkinNameList(CollectableSkinGrade::DefalutOwned);
    _mandatoryDragonSkinNames_Normal = ComposeMandatorySkinNameList(CollectableSkinGrade::Normal);
    _mandatoryDragonSkinNames_Rare = ComposeMandatorySkinNameList(CollectableSkinGrade::Rare);
    _mandatoryDragonSkinNames_Variety = ComposeMandatorySkinNameList(CollectableSkinGrade::Variety);
    _mandatoryDragonSkinNames_Legend = ComposeMandatorySkinNameList(CollectableSkinGrade::Legend);
}

// Looks at dragons only, never pets, and keeps the order of _draInfos.
std::vector<CharSkinName> UnitDB::ComposeMandatorySkinNameList(CollectableSkinGrade grade) const {
    std::vector<CharSkinName> out;
    for (auto& u : _draInfos)
        if (u.TheSkinGrade() == grade && u.IsMandatorySkin()) out.push_back(u.TheSkinName());
    return out;
}

namespace {
// The pointer leads into the vector itself, so it would dangle if the list grew or were replaced
// afterwards.
const UnitInfo* Seek(const std::vector<UnitInfo>& list, CharSkinName name) {
    for (auto& u : list)
        if (u.TheSkinName() == name) return &u;
    return nullptr;
}
}  // namespace

// A missing dragon is logged and given as nullptr, which the caller has to handle;
// CheckRequiredUnits relies on that result for the one dragon that must exist.
const UnitInfo* UnitDB::GetDragonDBSlot(CharSkinName name) const {
    const UnitInfo* u = Seek(_draInfos, name);
    if (!u) Trace::Msg("No SkinName in DragonDB!! : {}", ToString(name));
    return u;
}

const UnitInfo* UnitDB::GetPetDBSlot(CharSkinName name) const {
    const UnitInfo* u = Seek(_petInfos, name);
    if (!u) Trace::Msg("No SkinName in PetDB!! : {}", ToString(name));
    return u;
}

// Unlike the dragon and pet lookups, a miss here is not logged, so nullptr is the only sign of it.
const UnitInfo* UnitDB::GetEnemyDBSlot(CharSkinName name) const { return Seek(_enemyInfos, name); }

int UnitDB::GetTotalNum_MandatorySkin(CollectableSkinGrade grade) const {
    switch (grade) {
        case CollectableSkinGrade::DefalutOwned: return static_cast<int>(_mandatoryDragonSkinNames_DefaultOwned.size());
        case CollectableSkinGrade::Normal: return static_cast<int>(_mandatoryDragonSkinNames_Normal.size());
        case CollectableSkinGrade::Rare: return static_cast<int>(_mandatoryDragonSkinNames_Rare.size());
        case CollectableSkinGrade::Variety: return static_cast<int>(_mandatoryDragonSkinNames_Variety.size());
        case CollectableSkinGrade::Legend: return static_cast<int>(_mandatoryDragonSkinNames_Legend.size());
        // A grade without a list of its own counts as zero, and a newly added grade would do so
        // too until it gets a list and a case here.
        default: return 0;
    }
}

bool UnitDB::IsThisTheUnitTypeOfBoss(UnitType t) {
    return t == UnitType::Mob_Boss_Normal || t == UnitType::Mob_Boss_Collectable;
}

}  // namespace ew
