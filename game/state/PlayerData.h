#pragma once
// PlayerData: the player's currency. `currency` mirrors the stored "Currency" so the menu and result screens can
// show it; every change is written back at once.
class PlayerData {
public:
    // Currency granted by a reset.
    static inline int startingCurrency = 0;
    // In-memory mirror of "Currency".
    static inline int currency = 0;

    // At menu start. A missing "Currency" means a fresh install: the whole store is wiped.
    static void LoadCurrency();
    // Deletes every stored key and starts the currency over.
    static void ClearData();
    static void SaveCurrency();
    // Adds to the stored amount (a reward) and saves.
    static void AddCurrency(int amount);
    // Takes amount when there is any currency at all; callers check first that the player can afford it.
    static void DeductCurrency(int amount);
    // The stored amount, refreshing the mirror.
    static int GetCurrency();
};
