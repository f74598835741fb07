// The bookkeeping modules of books/ the program registers, one line each:
// X(namespace, register function), the function being
// `void kob::<namespace>::<function>(Runtime&)` of the module's
// <module>_module.h. The build finds the module folders by themselves.
#pragma once

#define KOB_MODULES(X) \
  X(company, registerCompany) \
  X(masterdata, registerMasterData) \
  X(journal, registerJournal) \
  X(einvoice, registerEinvoice) \
  X(fatturapa, registerFatturapa) \
  X(invoices, registerInvoices) \
  X(exchange, registerExchange) \
  X(felimport, registerFelImport) \
  X(withholding, registerWithholding) \
  X(payments, registerPayments) \
  X(deletion, registerDeletion) \
  X(balance, registerBalance) \
  X(vat, registerVat) \
  X(vatcomm, registerVatComm) \
  X(ledgers, registerLedgers) \
  X(intermediary, registerIntermediary) \
  X(bank, registerBank) \
  X(stock, registerStock) \
  X(assets, registerAssets) \
  X(yearend, registerYearEnd) \
  X(warehouse, registerWarehouse) \
  X(statements, registerStatements) \
  X(archives, registerArchives) \
  X(taxfiles, registerTaxFiles) \
  X(importers, registerImporters)
