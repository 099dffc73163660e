# kelmo-check
"""Entry names and bytes of every corpus DOCX/XLSX/PPTX, as our ZIP reader
gives them, equal those Python's zipfile reads."""
import kelmo_check as kc
import zip_compare

corpus, folder = zip_compare.zip_tests("EveryPackageReadsAndEveryEntryExtracts")
zip_compare.report(*zip_compare.check_entries(corpus, folder))
