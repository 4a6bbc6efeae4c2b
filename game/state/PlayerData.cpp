#include "game/state/PlayerData.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

using engine::KeyValueStore;

void PlayerData::LoadCurrency() {
    if (KeyValueStore::HasKey(GameData::currencyKey))
        currency = KeyValueStore::GetInt(GameData::currencyKey, currency);
    else
        ClearData();
}

void PlayerData::ClearData() {
    KeyValueStore::DeleteAll();
    currency = startingCurrency;
    SaveCurrency();
    engine::Log::Info("Player data has been reset.");
}

void PlayerData::SaveCurrency() {
    KeyValueStore::SetInt(GameData::currencyKey, currency);
}

void PlayerData::AddCurrency(int amount) {
    currency = KeyValueStore::GetInt(GameData::currencyKey, currency) + amount;
    SaveCurrency();
}

void PlayerData::DeductCurrency(int amount) {
    if (currency >= 1) currency -= amount;
    SaveCurrency();
}

int PlayerData::GetCurrency() {
    currency = KeyValueStore::GetInt(GameData::currencyKey, currency);
    return currency;
}
