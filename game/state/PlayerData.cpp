/*
 * Keeps the in-memory balance and the stored one in step: loading reads the key or resets the
 * whole store, and later changes are written through.
 */
#include "game/state/PlayerData.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueBackend.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

using engine::KeyValueStore;

namespace {
constexpr int kCap = GameData::currencyCap;

// An absent key yields the current mirror; a stored value beyond the cap is clamped.
int StoredCurrency() {
    return GameData::ReadInt(GameData::currencyKey, PlayerData::currency, -kCap, kCap);
}
}  // namespace

void PlayerData::LoadCurrency() {
    if (KeyValueStore::HasKey(GameData::currencyKey))
        currency = StoredCurrency();
    else
        ClearData();
}

void PlayerData::ClearData() {
    KeyValueStore::DeleteAll();
    currency = startingCurrency;
    // Recreates the key just wiped; without it the next LoadCurrency would wipe the store again.
    SaveCurrency();
    engine::Log::Info("Player data has been reset.");
}

void PlayerData::SaveCurrency() {
    KeyValueStore::SetInt(GameData::currencyKey, currency);
}

void PlayerData::AddCurrency(int amount) {
    // Read and written in one step, so a reward paid meanwhile by another copy of the game is kept.
    currency = KeyValueStore::AddInt(GameData::currencyKey, amount, StoredCurrency(), -kCap, kCap);
}

void PlayerData::DeductCurrency(int amount) {
    // Works from the mirror: 300 less 100 leaves 200, while a balance of 0 or below stays
    // unchanged.
    if (currency >= 1) currency = engine::SaturatingAdd(currency, -amount, -kCap, kCap);
    SaveCurrency();
}

int PlayerData::GetCurrency() {
    currency = StoredCurrency();
    return currency;
}
