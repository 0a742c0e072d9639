#pragma once
// The handler layer of the currencies: each handler keeps its own balance in "CurrenciesData.save"
// under its SAVE_KEY, loads it when initialised and writes it when the app is paused. Released saves
// named the file with a Cyrillic capital Es (U+0421) for its first letter; such a file is moved to the
// plain name on the first load. These balances are separate from the
// live ones of ShopManager; the two are never reconciled.
#include <memory>
#include <string>

#include "engine/save/SaveFiles.h"
#include "src/core/Event.h"
#include "src/economy/CurrencyDataSO.h"
#include "src/economy/CurrencyMath.h"
#include "src/economy/CurrencyUpdateData.h"
#include "src/economy/ResourceHandler.h"

namespace ink {

template <typename U>
class CurrencyHandler : public ResourceHandler<U, int> {
public:
    static constexpr const char* saveFilePath = "CurrenciesData.save";
    // The name released saves use: "\xD0\xA1" is U+0421 in UTF-8.
    static constexpr const char* releasedSaveFilePath =
        "\xD0\xA1"
        "urrenciesData.save";

    Event<CurrencyUpdateData> UpdateBalance;

    // The key of this handler's balance in the save file.
    virtual std::string SAVE_KEY() const = 0;

    int Balance() const { return balance; }
    const std::shared_ptr<const CurrencyDataSO>& CurrencyData() const { return currencyData; }
    void SetCurrencyData(std::shared_ptr<const CurrencyDataSO> data) { currencyData = std::move(data); }

    bool IsEnoughCurrency(int needAmount) const { return static_cast<long long>(balance) - needAmount >= 0; }

    // No floor: a removal beyond the balance leaves it negative, as the caller checked first. Only the
    // range of int is a limit.
    void AddResource(int addValue) override {
        const CurrencyUpdateData update(AddCurrencyClamped(balance, addValue), balance, false);
        balance = update.newBalance;
        UpdateBalance.Invoke(update);
    }
    void RemoveResource(int removeValue) override {
        const CurrencyUpdateData update(AddCurrencyClamped(balance, -std::int64_t{removeValue}), balance,
                                        false);
        balance = update.newBalance;
        UpdateBalance.Invoke(update);
    }

    // 0 when the key or the file is absent (not CurrencyData's default value).
    void LoadData() override {
        eng::SaveFiles::MoveFile(releasedSaveFilePath, saveFilePath);
        balance = eng::SaveFiles::Load<int>(SAVE_KEY(), 0, saveFilePath);
    }
    void SaveData() override { eng::SaveFiles::Save(SAVE_KEY(), balance, saveFilePath); }

    void Initialize() override { LoadData(); }
    // The first report of the loaded balance, before the first frame tick.
    void Start() override { UpdateBalance.Invoke(CurrencyUpdateData(balance, balance, true)); }

protected:
    CurrencyHandler() = default;

    int balance = 0;
    std::shared_ptr<const CurrencyDataSO> currencyData;
};

}  // namespace ink
