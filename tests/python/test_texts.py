"""Unicode texts in every sample language: the text table gives back its
UTF-8 source, projects keep texts in each language's code page, and the
sources read back."""
import re

import pytest

import velkora

# A text of each language with characters beyond ASCII of its code page.
SAMPLES = {
    "en": "Supply air — 20 °C",
    "de": "Zuluftgerät, Größe ½",
    "pl": "Łazienka, źródło ciepła",
    "ru": "Приточный воздух",
    "el": "Αίθουσα συσκέψεων",
    "ja": "会議室の給気口",
}


def source_texts(data, language):
    """The texts of a language in the table's source that need no escape."""
    lines = (data / "texts.txs").read_text(encoding="utf-8").splitlines()
    found = (re.fullmatch(rf"(\d+) {language} (.*)", line) for line in lines)
    return {int(m[1]): m[2] for m in found if m and "\\" not in m[2]}


@pytest.mark.parametrize("language", sorted(velkora.LANGUAGES))
def test_the_table_gives_back_its_source(data, texts, language):
    lng = velkora.language_id(language)
    expected = source_texts(data, lng)
    assert len(expected) > 50
    assert {number: texts.text(number, language) for number in expected} == expected
    texts.language = language
    assert texts[201] == expected[201] and texts.language == lng


def test_languages_and_missing_texts(texts):
    assert texts.languages == texts.printer_languages == [1512, 1511, 1518, 1528, 1542, 1537]
    assert texts.language_name("el") == "Ελληνικά"
    assert texts.text(99999) is None
    with pytest.raises(KeyError):
        texts[99999]


@pytest.mark.parametrize("language, text", sorted(SAMPLES.items()))
def test_projects_keep_texts_in_the_language(tmp_path, language, text):
    path = tmp_path / "texts.vpr"
    with velkora.Project(language=language) as project:
        project.add_page().attributes[501] = text
        project.save(path)
    with velkora.Project.open(path, language=language) as project:
        assert project.pages[0].attributes[501] == text


def test_a_translation_changes_in_file_and_memory(tmp_path, data):
    table = tmp_path / "texts.vkr"
    velkora.build_text_table(data / "texts.txs", table)
    with velkora.Texts(table) as texts:
        texts.set_text(201, SAMPLES["ru"], "ru")
        with pytest.raises(ValueError, match="'Ж'"):
            texts.set_text(201, "Ж", "de")
    with velkora.Texts(table, language="ru") as texts:
        assert texts[201] == SAMPLES["ru"]
    source = velkora.text_table_source(table, data / "texts.ddq")
    assert f"201 1528 {SAMPLES['ru']}" in source.splitlines()


def test_a_broken_text_source_names_its_line(tmp_path, data):
    source = tmp_path / "broken.txs"
    source.write_text(f"dictionary {data / 'texts.ddq'}\n1 1512 fine\n2 1511 Ж\n",
                      encoding="utf-8")
    with pytest.raises(velkora.TextError, match=":3"):
        velkora.build_text_table(source, tmp_path / "broken.vkr")
