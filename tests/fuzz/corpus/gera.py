#!/usr/bin/env python3
"""Fills the fuzz corpus from the readers' test fixtures: zipped workbooks are written again with
their parts stored (not deflated), so the fuzzer's changes land in the XML itself; binary and
text files are copied; the filter texts are written here. python3 gera.py"""
import os
import shutil
import zipfile

AQUI = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(AQUI, '..', '..', 'sheets', 'fixtures')


def pasta(nome):
    p = os.path.join(AQUI, nome)
    os.makedirs(p, exist_ok=True)
    return p


def guardado(origem, destino):
    with zipfile.ZipFile(origem) as z, zipfile.ZipFile(destino, 'w', zipfile.ZIP_STORED) as saida:
        for info in z.infolist():
            dados = z.read(info.filename)
            saida.writestr(zipfile.ZipInfo(info.filename, date_time=(2024, 3, 12, 0, 0, 0)), dados)


for nome in ['tipos.xlsx', 'data1904.xlsx', 'folha_formulas.xlsx', 'sem_valor.xlsx', 'treze_colunas.xlsx',
             'deslocada.xlsx', 'folha.xlsx']:
    guardado(os.path.join(FIXTURES, nome), os.path.join(pasta('xlsx'), nome))
for nome in ['tipos.ods', 'folha.ods', 'sem_valor.ods', 'deslocada.ods']:
    guardado(os.path.join(FIXTURES, nome), os.path.join(pasta('ods'), nome))
for nome in ['formulas.xls', 'erro_formula.xls', 'hora_no_dia.xls', 'horas.xls', 'deslocada.xls', 'protegida.xls',
             'carta.xls']:
    shutil.copy(os.path.join(FIXTURES, nome), pasta('xls'))
for nome in ['folha.csv', 'virgula.csv', 'latin1.txt', 'folha_1252.csv', 'folha_utf16.txt', 'folha_tab.txt']:
    shutil.copy(os.path.join(FIXTURES, nome), pasta('texto'))
FILTROS = [
    "NOME like 'MAR%'",
    "NOME = 'O''BRIEN'",
    "CODIGO = 1 and VALOR > 10,5",
    "(NOME like '%SILVA%' or CODIGO >= 2) and DN < '01/01/2012'",
    "HORA = '10:30:00' or DN = '31/12/1999'",
    "((CODIGO <> 3))",
    "NOME = '' and VALOR <= -1",
]
for i, f in enumerate(FILTROS):
    with open(os.path.join(pasta('filtro'), f'{i:02d}.txt'), 'w', encoding='utf-8') as s:
        s.write(f)
