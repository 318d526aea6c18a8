/*
 * Registers three checksum routines with the platform's state check, each reducing one part of the
 * running game to a 32-bit value. The players and shots are gathered field by field into a byte
 * buffer, while the play area is summed straight from its page. Field order and width are part of
 * the result, so changing either changes the checksum even for the same game state.
 */
#include "gameplay/state_checks.h"

#include <vector>

#include "gameplay/play_area.h"
#include "gameplay/play_state.h"
#include "gameplay/shots.h"
#include "graphics/pages.h"
#include "platform/display.h"
#include "platform/state_check.h"

namespace {

// Field by field, so that the padding between them does not count.
class Fields {
  public:
    // Appends the value's raw bytes in memory order, so it suits plain numbers and enums, not
    // pointers or types with padding.
    template <typename T>
    Fields& operator<<(T value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
        return *this;
    }
    uint32_t Checksum() const { return StateChecksum(bytes_.data(), bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};

uint32_t PlayersChecksum() {
    Fields fields;
    for (const PlayerState& p : Players)
        fields << p.energy << p.weapon << p.ammo << p.score << p.direction << p.speed << p.animationFrame << p.x << p.y
               << p.dead << p.deathFrame << p.stunned << p.stunTimer << p.shielded << p.shieldTimer << p.teleportLock;
    fields << LevelNumber << EpisodeNumber << FrameCounter << SecondsElapsed << GameOverFlag << EpisodeDoneFlag
           << CurrentGem;
    return fields.Checksum();
}

uint32_t ShotsChecksum() {
    Fields fields;
    // Covers the unused slot 0 too; the saved background pixels are left out.
    for (const Shot& s : ShotTable)
        fields << s.active << s.x << s.y << s.direction << s.speed << s.owner << s.kind << s.saveX << s.saveY;
    for (const Impact& i : ImpactTable) fields << i.counter << i.x << i.y;
    return fields.Checksum();
}

uint32_t PlayAreaChecksum() {
    const uint8_t* page = PagePixels(PlayAreaPage);
    return page != nullptr ? StateChecksum(page, PageBytes) : 0;  // none before the graphics start
}

}  // namespace

void AddPlayStateChecks() {
    AddCheckedStatePart("the players", PlayersChecksum);
    AddCheckedStatePart("the shots", ShotsChecksum);
    AddCheckedStatePart("the play area", PlayAreaChecksum);
}
