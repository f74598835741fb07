// The plan of a fixed-position invoice file, one invoice a line (amounts
// in cents): purchases with their suppliers, or sales with their
// customers, each optionally with its payment or receipt written with it.
//
// Amounts: VAT of B = B x 22 / 100 rounded to the cent when B and the VAT
// total are above zero; VAT of A = the VAT total - VAT of B (a negative one
// refuses the line); total = A + VAT of A + VAT of B + C + B. The VAT row
// is written when VAT of A + VAT of B is above zero; the B row's VAT code
// follows B's own VAT.
//
// The party is found by fiscal code or VAT number; a line with neither
// names it by positions 1-6 and 15-24, so that the same line finds the same
// party again. A party not found is created once, with the next free code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/table_lookups.h"
#include "vorlan/data/document.h"

namespace kob::importers {

// One invoice line as the file holds it.
struct InvoiceLine {
  std::string number;
  Date date;
  std::string name;
  Cents a, vatTotal, b, c;
  std::string address, town, province, secondName, fiscalCode, vatNumber;
  std::string causal;  // purchases only
  Date documentDate;   // purchases only
  std::string descr;   // purchases only
};

struct InvoiceAmounts {
  Cents vatA, vatB, total;
};

// The line read, or the reason it is refused (purchases read the causal,
// the document date and the description too).
struct ReadInvoice {
  std::optional<InvoiceLine> line;
  std::string problem;
};
ReadInvoice readInvoiceLine(const ImportContext& ctx, const std::string& text, bool purchase);
InvoiceAmounts invoiceAmounts(const InvoiceLine& l);

// The analytic code of a causal: its last character as a base-36 digit,
// three digits ("A5" -> "005", "AB" -> "011").
std::string analyticOf(const std::string& causal);

struct FoundParty {
  std::string code;
  std::string counterAccount;  // CPARTE, blank when none
};
using PartyFinder =
    std::function<std::optional<FoundParty>(common::PartyKind, const std::string& fiscalCode, const std::string& vatNumber)>;
// The parties of the open `ana` (order 4 by fiscal code, then order 3 by
// VAT number).
PartyFinder partiesOfTables(Runtime& rt);

struct InvoiceSettings {
  bool sales = false;
  std::string causal = "V ";       // sales: the type of the invoices
  std::string revenue = "500101";  // sales: the revenue account
  bool payments = false;           // the payment or receipt too
  bool privateOnly = false;        // sales: lines with a VAT number left out
  std::string ledger;              // AGGANC of new parties
  std::string cash;                // the cash account of payments
  std::string firstCode;           // the first free code of the party kind
};

struct InvoicePlan {
  ImportPlan plan;
  std::vector<data::FieldValues> parties;  // new parties, written first
};

InvoicePlan planInvoiceFile(const ImportContext& ctx, const SourceFile& file, const InvoiceSettings& settings,
                            const Lookups& lookups, const PartyFinder& findParty);

}  // namespace kob::importers
